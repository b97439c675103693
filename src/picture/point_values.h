// SPDX-License-Identifier: MIT
#pragma once
#include "field/controls.h"
#include "field/state.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// The numbers of the 84 measuring points.
void DrawPointNumbers(platform::Canvas& canvas);

// The solved potential beside every free interior node and arm end, in a red level.
void DrawNodeValues(const field::State& state, const field::Controls& controls,
                    platform::Canvas& canvas);

}  // namespace fieldlab::picture
