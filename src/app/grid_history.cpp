// SPDX-License-Identifier: MIT
#include "app/grid_history.h"

#include <QString>
#include <exception>
#include <utility>

namespace fieldlab::app {

namespace {

// Steps beyond this fall off the bottom; each keeps two grids of about 1 KiB.
constexpr int kUndoLimit = 10000;
constexpr int kFa1ResetId = 1;

QString StepName(GridEdit kind) {
  switch (kind) {
    case GridEdit::Mouse:
      return QStringLiteral("правка мышью");
    case GridEdit::New:
      return QStringLiteral("«Новый»");
    case GridEdit::Fa1Reset:
      return QStringLiteral("сброс узлов при вводе fa");
    case GridEdit::Open:
      return QStringLiteral("открытие схемы");
  }
  return {};
}

}  // namespace

class GridHistory::Change : public QUndoCommand {
 public:
  Change(GridHistory& history, GridEdit kind, GridSide before, GridSide after, bool may_merge)
      : QUndoCommand(StepName(kind)),
        history_(history),
        kind_(kind),
        before_(std::move(before)),
        after_(std::move(after)),
        may_merge_(may_merge) {}

  GridEdit kind() const { return kind_; }
  const GridSide& after() const { return after_; }

  int id() const override { return kind_ == GridEdit::Fa1Reset ? kFa1ResetId : -1; }

  // The resets of one run of typing in fa1 are one step; one that undoes itself goes away.
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const Change*>(other);
    if (!next->may_merge_) return false;
    after_ = next->after_;
    setObsolete(layout::SameGrid(before_.fixed, after_.fixed) && before_.fa1 == after_.fa1);
    return true;
  }

  void undo() override { history_.Restore(before_); }
  void redo() override {
    // The change is in the window already when it is pushed.
    if (done_) {
      done_ = false;
      return;
    }
    history_.Restore(after_);
  }

 private:
  GridHistory& history_;
  GridEdit kind_;
  GridSide before_;
  GridSide after_;
  bool may_merge_;
  bool done_ = true;
};

GridHistory::GridHistory(field::Grid& fixed, std::function<std::string()> fa1,
                         std::function<void(const GridSide&)> restore)
    : fixed_(fixed), fa1_(std::move(fa1)), restore_(std::move(restore)), fa1_seen_(fa1_()) {
  stack_.setUndoLimit(kUndoLimit);
}

GridHistory::~GridHistory() {
  // Clearing the stack on the way out must not reach a window half torn down.
  stack_.blockSignals(true);
}

void GridHistory::RecordOpen(const layout::Layout& before, const layout::Layout& after) {
  if (layout::SameLayout(before, after)) return;
  GridSide was{before.fixed, before.controls.bus_potential, before};
  GridSide now{after.fixed, after.controls.bus_potential, after};
  stack_.push(new Change(*this, GridEdit::Open, std::move(was), std::move(now), false));
  fa1_typing_ = false;
}

bool GridHistory::UndoesFa1Text(const std::string& text) const {
  if (stack_.index() == 0) return false;
  const auto* top = dynamic_cast<const Change*>(stack_.command(stack_.index() - 1));
  return top && top->kind() == GridEdit::Fa1Reset && top->after().fa1 == text;
}

void GridHistory::PushIfChanged(GridEdit kind, const Before& before) noexcept {
  try {
    if (layout::SameGrid(before.fixed, fixed_)) return;
    GridSide was{before.fixed, std::nullopt, std::nullopt};
    GridSide now{fixed_, std::nullopt, std::nullopt};
    if (kind == GridEdit::Fa1Reset) {
      was.fa1 = before.fa1;
      now.fa1 = fa1_();
    }
    stack_.push(new Change(*this, kind, std::move(was), std::move(now), fa1_typing_));
    fa1_typing_ = kind == GridEdit::Fa1Reset;
  } catch (const std::exception&) {
    // Out of memory: the change stands, only its step is lost.
  }
}

void GridHistory::Restore(const GridSide& side) {
  fa1_typing_ = false;
  Quietly([&] { restore_(side); });
}

}  // namespace fieldlab::app
