#include "edit/mouse.h"

namespace fieldlab::edit {

// placeholder, being written
void FormMouseDown(field::State&, MouseButton, ShiftState, int, int) {}

EditResult FormMouseUp(field::State&, const field::Controls&, platform::Dialogs&, MouseButton,
                       ShiftState, int, int) {
  return EditResult::Nothing;
}

}  // namespace fieldlab::edit
