// SPDX-License-Identifier: MIT
#pragma once
#include "field/controls.h"
#include "field/state.h"
#include "field/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// More lines than this are refused with an error: each line sweeps the whole grid, and a
// number typed by mistake (say 100000000) would otherwise freeze the window for minutes.
inline constexpr int kMaxEquipotentialLines = 1000;

// True exactly when min(a, b) <= level < max(a, b).
bool CrossesLevel(float a, float b, float level);

// The equipotential lines: as many as ed says, straight (rb1) or smoothed, each labelled.
void DrawEquipotentialLines(const field::State& state, const field::Colours& colours,
                            const field::Controls& controls, platform::Canvas& canvas);

// The trace of one line: a buffer of up to three points (p1 is where the last piece ended) and
// the slope carried with p1, in screen pixels (y downward).
struct ContourTrace {
  platform::Point p1;
  platform::Point p2;
  platform::Point p3;
  int count = 1;
  float slope = 0;
};

// Draws the piece from p1 on (now that p3 is known) and shifts the buffer by one point.
void AddContourPoint(ContourTrace& trace, bool straight, platform::Canvas& canvas);

// A curve from the pen position to (x2, y2) with the slopes s1 and s2 at its ends, as a chain
// of straight pieces narrower than 10 pixels.
void DrawSmoothSpan(platform::Canvas& canvas, int x1, int y1, int x2, int y2, float s1, float s2);

}  // namespace fieldlab::picture
