// SPDX-License-Identifier: MIT
#pragma once
// The colours the desktop window resolves the system colours to: its designed palette (the
// toolkit's Fusion palette, fixed whatever the desktop theme), so that the page's board has
// the window's pixels.
#include "platform/colors.h"

namespace fieldlab::web {

// The RGB colour (red in the lowest byte) a colour draws with: a system colour by its index,
// black for an index the palette has no role for; any other value as its low three bytes.
platform::TColor ResolveColour(platform::TColor colour);

// The same as "#rrggbb", for the page's styles.
const char* CssColour(platform::TColor colour);

}  // namespace fieldlab::web
