// SPDX-License-Identifier: MIT
#pragma once
// Fields for the drawing and editing tests: the solved start-up field, and fields set by hand
// for shapes no solve gives.
#include <string>

#include "field/state.h"

namespace fieldlab::testing {

// The field after start-up and START: the buses fixed with the upper one at fa1, solved with the
// default controls. Sets the decimal separator to a comma, which those controls are written in.
field::State SolvedField(const std::string& fa1 = "18");

// Every node of Potential, the rims too, at `value`.
field::State FlatField(float value);

// A field over the vertical bar alone (rows 1..10, columns 6..15), 0 at row 1 of column 6 and
// rising by per_row a row up and by per_col a column to the right. Every other node holds 1e30,
// so that a read outside the bar shows as a huge step.
field::State BarField(float per_row, float per_col);

// Fa 30 and the left arm (columns 1..5) in steps of 10 from 0 on row 4 to 30 on row 7, so that
// level 15 crosses each of its columns at y 235. The rest is 0, for the test to shape.
field::State SteppedLeftArm();

// Every node of FixedPotential held at 0, so that only the nodes a test frees are free.
field::State AllHeldAtZero();

}  // namespace fieldlab::testing
