// SPDX-License-Identifier: MIT
#pragma once
// Undo and redo of every change to the grid: a stroke, a node's potential, a Ctrl-free,
// "&Новый" or Esc, the reset that typing in fa1 makes, and opening a layout. Each step keeps the
// grid before and after, with the text of fa1 where the step changed it, so that an undo never
// leaves the buses out of step with that text.
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>

#include "field/state.h"
#include "layout/layout.h"

namespace fieldlab::app {

// What an undo or a redo puts back.
struct GridSide {
  field::Grid fixed{};
  std::optional<std::string> fa1;       // a reset by fa1: its text as well
  std::optional<layout::Layout> whole;  // an opened file: texts, switches and colours too
};

enum class GridEdit { Mouse, New, Fa1Reset, Open };

class GridHistory {
 public:
  // fixed is the window's FixedPotential; fa1 tells the text of fa1 now; restore puts a side
  // back into the window and redraws.
  GridHistory(field::Grid& fixed, std::function<std::string()> fa1,
              std::function<void(const GridSide&)> restore);
  ~GridHistory();
  GridHistory(const GridHistory&) = delete;
  GridHistory& operator=(const GridHistory&) = delete;

  QUndoStack& Stack() { return stack_; }

  // Runs an edit of the grid. Whatever it changed becomes one step, also when it ends in an
  // error (a reset that fails half-way has freed every node).
  template <typename Edit>
  decltype(auto) Record(GridEdit kind, Edit&& edit) {
    const Before before{fixed_, fa1_seen_};
    const Pusher pusher{*this, kind, before};
    return edit();
  }
  // An opened file, already in the window.
  void RecordOpen(const layout::Layout& before, const layout::Layout& after);

  // True while an undo or redo puts a side back, or the body of Quietly runs: fa1Change must not
  // reset the grid then.
  bool Restoring() const { return restoring_; }
  // Runs body (which puts a layout into the window) with the resets of fa1Change held off.
  template <typename Body>
  void Quietly(Body&& body) {
    const RestoringScope scope(restoring_);
    body();
  }
  // The text of fa1 after each change (once fa1Change has run): where a reset starts from.
  void Fa1Changed(const std::string& text) { fa1_seen_ = text; }
  // Typing in fa1 makes one step until it ends: a redraw, Enter or the focus leaving the box.
  void EndFa1Typing() { fa1_typing_ = false; }
  // Whether the next undo is that of the reset made by typing `text` into fa1; it then puts
  // back the text before the typing, together with its grid.
  bool UndoesFa1Text(const std::string& text) const;

 private:
  class Change;
  struct Before {
    field::Grid fixed;
    std::string fa1;
  };
  struct RestoringScope {
    bool& flag;
    bool was;
    explicit RestoringScope(bool& f) : flag(f), was(f) { flag = true; }
    ~RestoringScope() { flag = was; }
  };
  struct Pusher {
    GridHistory& history;
    GridEdit kind;
    const Before& before;
    ~Pusher() { history.PushIfChanged(kind, before); }
  };

  void PushIfChanged(GridEdit kind, const Before& before) noexcept;
  void Restore(const GridSide& side);

  field::Grid& fixed_;
  std::function<std::string()> fa1_;
  std::function<void(const GridSide&)> restore_;
  QUndoStack stack_;
  std::string fa1_seen_;
  bool fa1_typing_ = false;
  bool restoring_ = false;
};

}  // namespace fieldlab::app
