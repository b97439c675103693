// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "field/domain.h"
#include "field/solver.h"
#include "platform/numbers.h"

namespace {

using namespace fieldlab;

enum class Drawn { kNothing, kElectrodes, kTinyPoint };

void SolveAt(benchmark::State& bench, const char* accuracy, Drawn drawn = Drawn::kNothing) {
  platform::SetDecimalSeparator(',');
  field::State state;
  field::Controls controls = field::DefaultControls();
  controls.accuracy = accuracy;
  field::ResetFixedNodes(state, controls.bus_potential);
  if (drawn == Drawn::kElectrodes) {
    // Two plates across the vertical bar and a point in the left arm, as a student draws them.
    for (int c = 8; c <= 13; ++c) {
      state.FixedPotential[3][c] = 4;
      state.FixedPotential[8][c] = 14;
    }
    state.FixedPotential[5][4] = -2;
  }
  // A point at 1e-9 beside the bus of 18: exponents too far apart for sums in double, so the
  // software type's solve stays in Extended throughout.
  if (drawn == Drawn::kTinyPoint) state.FixedPotential[5][4] = 1e-9f;
  int sweeps = 0;
  for (auto _ : bench) {
    sweeps = field::SolveField(state, controls);
    benchmark::DoNotOptimize(state.Potential);
  }
  bench.counters["sweeps"] = sweeps;
}

void BM_SolveDefaults(benchmark::State& bench) {
  SolveAt(bench, "0,01");
}
void BM_SolveTight(benchmark::State& bench) {
  SolveAt(bench, "1e-7");
}
void BM_SolveOneSweep(benchmark::State& bench) {
  SolveAt(bench, "1000");
}
void BM_SolveElectrodes(benchmark::State& bench) {
  SolveAt(bench, "0,01", Drawn::kElectrodes);
}
void BM_SolveTinyPoint(benchmark::State& bench) {
  SolveAt(bench, "0,01", Drawn::kTinyPoint);
}

BENCHMARK(BM_SolveDefaults);
BENCHMARK(BM_SolveTight);
BENCHMARK(BM_SolveOneSweep);
BENCHMARK(BM_SolveElectrodes);
BENCHMARK(BM_SolveTinyPoint);

}  // namespace
