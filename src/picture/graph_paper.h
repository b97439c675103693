// SPDX-License-Identifier: MIT
#pragma once
#include "field/state.h"
#include "field/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// Dots and millimetre offsets where the five levels Fa*k/6 cross the grid edges.
void DrawGraphPaperOffsets(const field::State& state, const field::Colours& colours,
                           platform::Canvas& canvas);

}  // namespace fieldlab::picture
