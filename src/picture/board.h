// SPDX-License-Identifier: MIT
#pragma once
#include "field/state.h"
#include "field/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// Background band, grid, frame of the cross and the red strokes of the user's electrodes.
void DrawBoard(const field::State& state, const field::Colours& colours, platform::Canvas& canvas);

}  // namespace fieldlab::picture
