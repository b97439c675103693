// SPDX-License-Identifier: MIT
#pragma once
// Undo and redo of every change to the grid: a stroke, a node's potential, a Ctrl-free,
// "&Новый" or Esc, the reset that typing in fa1 makes, and opening a layout; and of the measured
// values typed or pasted into the table. Each step keeps the
// grid before and after, with the text of fa1 where the step changed it, so that an undo never
// leaves the buses out of step with that text.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "field/state.h"
#include "lab/cells.h"
#include "layout/layout.h"

namespace fieldlab::session {

// What an undo or a redo puts back.
struct GridSide {
  field::Grid fixed{};
  std::optional<std::string> bus_text;  // a reset by fa1: its text as well
  std::optional<layout::Layout> whole;  // an opened file: texts, switches and colours too
  // Measured values typed or pasted: the cells of the points they changed, and nothing else.
  std::vector<std::pair<int, lab::Cell>> measured;
};

enum class GridEdit { Mouse, New, BusReset, Open, Measured };

class History {
 public:
  // Steps beyond this fall off the bottom; each keeps two grids of about 1 KiB.
  static constexpr std::size_t kLimit = 10000;

  // A change already made: the grid (and, for a reset by fa1, the text) before and after. Nothing
  // is kept when the grid did not change. `typing` tells that the change continues a run of
  // typing in fa1, whose resets make one step.
  void Push(GridEdit kind, GridSide before, GridSide after, bool typing);

  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ < steps_.size(); }
  // The side to put back; the step moves. Call only when CanUndo / CanRedo.
  const GridSide& Undo();
  const GridSide& Redo();

  // The step the next undo takes back, if any.
  std::optional<GridEdit> NextUndo() const;
  // The text of fa1 that the next undo's step left, when that step is a reset by fa1.
  const std::optional<std::string>& NextUndoBusText() const;

  std::size_t Count() const { return steps_.size(); }

 private:
  struct Step {
    GridEdit kind;
    GridSide before;
    GridSide after;
  };
  std::deque<Step> steps_;  // the oldest falls off the front in constant time
  std::size_t index_ = 0;  // steps below it are done
};

}  // namespace fieldlab::session
