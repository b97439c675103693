// SPDX-License-Identifier: MIT
#include "session/history.h"

#include <utility>

namespace fieldlab::session {

namespace {

bool SameSide(const GridSide& a, const GridSide& b) {
  return layout::SameGrid(a.fixed, b.fixed) && a.bus_text == b.bus_text &&
         a.measured == b.measured;
}

}  // namespace

void History::Push(GridEdit kind, GridSide before, GridSide after, bool typing) {
  // A new change ends whatever could be redone.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(index_), steps_.end());
  if (typing && kind == GridEdit::BusReset && !steps_.empty() &&
      steps_.back().kind == GridEdit::BusReset) {
    // The resets of one run of typing in fa1 are one step; one that undoes itself goes away.
    Step& top = steps_.back();
    top.after = std::move(after);
    if (SameSide(top.before, top.after)) steps_.pop_back();
    index_ = steps_.size();
    return;
  }
  steps_.push_back({kind, std::move(before), std::move(after)});
  if (steps_.size() > kLimit) steps_.pop_front();
  index_ = steps_.size();
}

const GridSide& History::Undo() {
  return steps_[--index_].before;
}

const GridSide& History::Redo() {
  return steps_[index_++].after;
}

std::optional<GridEdit> History::NextUndo() const {
  if (index_ == 0) return std::nullopt;
  return steps_[index_ - 1].kind;
}

const std::optional<std::string>& History::NextUndoBusText() const {
  static const std::optional<std::string> kNone;
  if (NextUndo() != GridEdit::BusReset) return kNone;
  return steps_[index_ - 1].after.bus_text;
}

}  // namespace fieldlab::session
