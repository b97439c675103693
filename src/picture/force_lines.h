// SPDX-License-Identifier: MIT
#pragma once
#include "field/state.h"
#include "field/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

inline constexpr int ForceLineStepLimit = 500;

// a + (b - a) * u in Extended, stored as a Single.
float Interpolate(float a, float b, float u);

// Approximate force lines traced up the gradient from the 72 seeds of the vertical bar.
void DrawForceLines(const field::State& state, const field::Colours& colours, platform::Canvas& canvas);

}  // namespace fieldlab::picture
