// SPDX-License-Identifier: MIT
#pragma once
#include "picture/colours.h"
#include "platform/dialogs.h"

namespace fieldlab::picture {

// The start colours, set when the main window is created.
void SetStartColors(Colours& colours);

// The colour dialogue: five choices, or a reset to fixed values.
void ChooseColours(Colours& colours, platform::Dialogs& dialogs);

}  // namespace fieldlab::picture
