// SPDX-License-Identifier: MIT
#pragma once
#include "field/colours.h"
#include "platform/dialogs.h"

namespace fieldlab::picture {

// The colour dialogue: five choices, or a reset to fixed values.
void ChooseColours(field::Colours& colours, platform::Dialogs& dialogs);

}  // namespace fieldlab::picture
