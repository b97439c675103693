// SPDX-License-Identifier: MIT
// The table of measurements in the core: the rows and their texts from a solve, and a paste of
// all 84 values into a session (one step of its history). The window's share is in its own
// benchmarks.
#include <benchmark/benchmark.h>

#include <string>

#include "field_fixtures.h"
#include "lab/table.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"
#include "session/session.h"
#include "session_fixtures.h"

namespace {

using namespace fieldlab;

std::string Column() {
  std::string block;
  for (int n = 1; n <= field::kMeasuringPoints; ++n) block += std::to_string(n % 17) + ",25\r\n";
  return block;
}

void BM_MeasuredTableTexts(benchmark::State& state) {
  const field::State field = testing::SolvedField();
  lab::Cells cells;
  for (int n = 1; n <= field::kMeasuringPoints; ++n) cells[n - 1] = lab::ReadCell("6,25");
  for (auto _ : state) {
    const lab::Table table = lab::MakeTable(field, cells);
    std::size_t length = lab::SummaryText(table).size();
    for (const lab::Row& row : table.rows) {
      length += lab::ComputedText(row.computed).size() + lab::MeasuredText(*row.measured).size() +
                lab::DeviationText(*row.deviation).size() + lab::PercentText(*row.percent).size();
    }
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_MeasuredTableTexts)->Unit(benchmark::kMicrosecond);

void BM_PasteOf84Values(benchmark::State& state) {
  platform::SetDecimalSeparator(',');
  testing::RecordingFace face;
  testing::ScriptedDialogs dialogs;
  testing::MemoryFiles files;
  session::Session session(face, dialogs, files);
  session.Begin();
  session.Solve();
  const std::string blocks[] = {Column(), std::string(84, '\n')};
  int which = 0;
  for (auto _ : state) {
    // Every other paste clears the column again, so that each one changes all 84 cells.
    benchmark::DoNotOptimize(session.PasteMeasured(1, blocks[which ^= 1]));
  }
}
BENCHMARK(BM_PasteOf84Values)->Unit(benchmark::kMicrosecond);

}  // namespace
