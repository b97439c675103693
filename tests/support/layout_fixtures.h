// SPDX-License-Identifier: MIT
#pragma once
// Layouts for the layout-file tests and benchmarks.
#include <random>

#include "layout/layout.h"

namespace fieldlab::testing {

// Any layout the window can hold: texts with quotes, escapes, comment marks and Cyrillic, any
// switches, RGB and system colours, and nodes of the cross at any finite Single (-0, the
// smallest denormal, the largest magnitudes, the free marker), some of them on the buses.
layout::Layout RandomLayout(std::mt19937& random);

// The lab sheet's parts of a layout: names and a task of any text, a heading of comment lines,
// measured values at any finite Single.
layout::Sheet RandomSheet(std::mt19937& random);

// The largest file a layout gives: every node of the cross fixed at a value of nine digits, and
// every point measured.
layout::Layout FullestLayout();

// Whether a node is part of the cross: the vertical bar or the rows of the arms.
bool InCross(int row, int col);

}  // namespace fieldlab::testing
