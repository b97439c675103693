// SPDX-License-Identifier: MIT
#pragma once
#include "field/controls.h"
#include "field/state.h"

namespace fieldlab::field {

// A bound on the relaxation: a solve that has not settled after this many sweeps (a negative or
// zero accuracy, or one far below what single precision can resolve) stops with a SolveError.
inline constexpr int kMaxSweeps = 10000;

// Relaxes every free interior node to the mean of its four neighbours (Gauss-Seidel, from the
// bottom left) until no free interior node changes by more than the accuracy in e1. Reads fa1
// and e1 anew, rewrites the boundary and the initial guess, and returns the number of sweeps.
int SolveField(State& state, const Controls& controls);

}  // namespace fieldlab::field
