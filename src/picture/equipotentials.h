#pragma once
#include "field/controls.h"
#include "field/state.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// True exactly when min(a, b) <= level < max(a, b).
bool CrossesLevel(float a, float b, float level);

// The equipotential lines: as many as ed says, straight (rb1) or smoothed, each labelled.
void DrawEquipotentialLines(const field::State& state, const field::Controls& controls,
                            platform::Canvas& canvas);

}  // namespace fieldlab::picture
