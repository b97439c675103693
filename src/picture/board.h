#pragma once
#include "field/state.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// Background band, grid, frame of the cross and the red strokes of the user's electrodes.
void DrawBoard(const field::State& state, platform::Canvas& canvas);

}  // namespace fieldlab::picture
