#pragma once
#include "field/state.h"
#include "platform/dialogs.h"

namespace fieldlab::picture {

// The start colours, set when the main window is created.
void SetStartColors(field::State& state);

// The colour dialogue of the "цвета!" button: five choices, or a reset to fixed values.
void Button4Click(field::State& state, platform::Dialogs& dialogs);

}  // namespace fieldlab::picture
