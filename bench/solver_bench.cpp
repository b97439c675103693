#include <benchmark/benchmark.h>

#include "field/domain.h"
#include "field/solver.h"
#include "platform/numbers.h"

namespace {

using namespace fieldlab;

void SolveAt(benchmark::State& bench, const char* accuracy) {
  platform::SetDecimalSeparator(',');
  field::State state;
  field::Controls controls = field::DefaultControls();
  controls.e1 = accuracy;
  field::ResetFixedNodes(state, controls.fa1);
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

BENCHMARK(BM_SolveDefaults);
BENCHMARK(BM_SolveTight);
BENCHMARK(BM_SolveOneSweep);

}  // namespace
