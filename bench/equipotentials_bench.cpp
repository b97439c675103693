// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "field/controls.h"
#include "field_fixtures.h"
#include "picture/equipotentials.h"
#include "picture/graph_paper.h"
#include "recording_canvas.h"

namespace {

using namespace fieldlab;

// The two level overlays of one redraw on the default field: five smoothed lines and the
// graph-paper marks.
void BM_LevelOverlays(benchmark::State& bench) {
  const field::State state = testing::SolvedField();
  const field::Colours colours;
  field::Controls controls = field::DefaultControls();
  controls.straight_lines = false;
  testing::RecordingCanvas canvas;
  for (auto _ : bench) {
    canvas.Clear();
    picture::DrawGraphPaperOffsets(state, colours, canvas);
    picture::DrawEquipotentialLines(state, colours, controls, canvas);
    benchmark::DoNotOptimize(canvas.ops.data());
  }
  bench.counters["ops"] = static_cast<double>(canvas.ops.size());
}

BENCHMARK(BM_LevelOverlays);

}  // namespace
