// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "field_fixtures.h"
#include "picture/force_lines.h"
#include "picture/guides.h"
#include "recording_canvas.h"

namespace {

using namespace fieldlab;

// Guides and force lines over the default field; the solve stays outside the timing.
void BM_GuidesAndForceLinesDefaults(benchmark::State& bench) {
  const field::State state = testing::SolvedField();
  const field::Colours colours;
  fieldlab::testing::RecordingCanvas canvas;
  for (auto _ : bench) {
    canvas.Clear();
    picture::DrawFieldGuides(state, colours, canvas);
    picture::DrawForceLines(state, colours, canvas);
    benchmark::DoNotOptimize(canvas.ops.data());
  }
  bench.counters["ops"] = static_cast<double>(canvas.ops.size());
}

BENCHMARK(BM_GuidesAndForceLinesDefaults);

}  // namespace
