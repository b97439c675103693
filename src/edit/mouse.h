#pragma once
// Board editing with the mouse and the point query.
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

// Records the start node of a stroke when the press lies on the board.
void FormMouseDown(field::State& state, MouseButton button, ShiftState shift, int x, int y);

enum class EditResult { Nothing, Redraw };

// Right button: the point query (solves, then shows the potential of the nearest node).
// Any other button: the edit. Redraw means the caller draws the board and then runs q1Click.
EditResult FormMouseUp(field::State& state, const field::Controls& controls,
                       platform::Dialogs& dialogs, MouseButton button, ShiftState shift, int x,
                       int y);

}  // namespace fieldlab::edit
