// SPDX-License-Identifier: MIT
#pragma once
#include "field/state.h"
#include "picture/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// Background band, grid, frame of the cross and the red strokes of the user's electrodes.
void DrawBoard(const field::State& state, const Colours& colours, platform::Canvas& canvas);

}  // namespace fieldlab::picture
