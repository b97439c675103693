// SPDX-License-Identifier: MIT
#pragma once
// Board editing with the mouse and the point query.
#include <cstdint>

#include "field/controls.h"
#include "field/state.h"
#include "platform/dialogs.h"

namespace fieldlab::edit {

enum class MouseButton { Left, Right, Middle };

// The modifier keys and mouse buttons held at the moment of the event.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;
  bool right = false;
  bool middle = false;
};

// The start node of a stroke: row 0, column 0 (no node) until the first accepted press. A byte
// each is enough: a press only ever stores a node of the grid, rows 1..10 and columns 1..20.
struct Stroke {
  std::uint8_t DownRow = 0;
  std::uint8_t DownCol = 0;
};

// A press of any button: records the start node of a stroke when it lies on the board.
void MousePress(Stroke& stroke, MouseButton button, ShiftState shift, int x, int y);

enum class EditResult { Nothing, Redraw };

// A release. Right button: the point query (solves, then shows the potential of the nearest
// node). Any other button: the end of a stroke, which edits the fixed nodes. Redraw means the
// caller draws the board and then runs the redraw.
EditResult MouseRelease(field::State& state, const Stroke& stroke, const field::Controls& controls,
                        platform::Dialogs& dialogs, MouseButton button, ShiftState shift, int x,
                        int y);

}  // namespace fieldlab::edit
