// SPDX-License-Identifier: MIT
#include "field_fixtures.h"

#include "field/controls.h"
#include "field/domain.h"
#include "field/solver.h"
#include "platform/numbers.h"

namespace fieldlab::testing {

// Builds field states for the tests, either by running the real solver or by writing node values
// directly. The fixed nodes are set before the solve, which takes them in through the same state;
// the bar field is laid over a flat one.
field::State SolvedField(const std::string& fa1) {
  // Stays a comma after the return, so a test that needs another separator has to set it again.
  platform::SetDecimalSeparator(',');
  field::State state;
  field::Controls controls = field::DefaultControls();
  controls.bus_potential = fa1;
  field::ResetFixedNodes(state, controls.bus_potential);
  field::SolveField(state, controls);
  return state;
}

field::State FlatField(float value) {
  field::State state;
  for (auto& row : state.Potential) row.fill(value);
  return state;
}

field::State BarField(float per_row, float per_col) {
  field::State state = FlatField(1e30f);
  for (int r = 1; r <= 10; ++r) {
    for (int c = 6; c <= 15; ++c) state.Potential[r][c] = per_row * (r - 1) + per_col * (c - 6);
  }
  return state;
}

field::State SteppedLeftArm() {
  field::State state;
  state.Fa = 30;
  auto& p = state.Potential;
  for (int c = 1; c <= 5; ++c) {
    p[4][c] = 0;
    p[5][c] = 10;
    p[6][c] = 20;
    p[7][c] = 30;
  }
  return state;
}

field::State AllHeldAtZero() {
  field::State state;
  for (auto& row : state.FixedPotential) row.fill(0);
  return state;
}

}  // namespace fieldlab::testing
