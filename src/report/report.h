#pragma once
// The report file of the 84 measuring points.
#include "field/state.h"
#include "platform/dialogs.h"

namespace fieldlab::report {

// Writes "potenc.txt" in the current folder from the last solve, then tells where it is.
// A failing file operation raises platform::IoError and no completion message is shown.
void Button3Click(const field::State& state, platform::Dialogs& dialogs);

}  // namespace fieldlab::report
