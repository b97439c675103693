// SPDX-License-Identifier: MIT
#pragma once
#include "field/state.h"
#include "field/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// A short tick along the field direction at each of the 132 nodes of the cross.
void DrawFieldGuides(const field::State& state, const field::Colours& colours, platform::Canvas& canvas);

}  // namespace fieldlab::picture
