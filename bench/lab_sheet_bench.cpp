// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDate>
#include <string>
#include <string_view>

#include "bench_application.h"
#include "files/lab_sheet.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"
#include "session/session.h"
#include "session_fixtures.h"

namespace {

using namespace fieldlab;

// The lab sheet's PDF of a layout with every overlay, the marks and a measurement at each of the
// 84 points: the redraw, solve included, the table and the page.
void BM_LabSheetPdf(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator('.');
  testing::RecordingFace face;
  testing::ScriptedDialogs dialogs;
  testing::MemoryFiles files;
  session::Session session(face, dialogs, files);
  session.Begin();
  std::string layout =
      "fieldlab-layout 1\nstudent = \"Петрова Анна\"\ngroup = \"ЭЭ-21\"\nvariant = 12\n"
      "task = \"Снять потенциалы 84 точек и сравнить их с расчётом\"\nfa1 = 20\n"
      "cct = on\ncc1 = on\nccn = on\nccs = on\nccm = on\ncc = on\ncurve = smoothed\n";
  for (int n = 1; n <= 84; ++n) {
    layout += "measured " + std::to_string(n) + " " + std::to_string(n % 20) + ".25\n";
  }
  layout += "end\n";
  if (!session.OpenLayout("bench.fieldlab", layout)) bench.SkipWithError("layout refused");
  session.ShowMarks(true);
  std::size_t bytes = 0;
  for (auto _ : bench) {
    const QByteArray pdf = app::LabSheetPdf(app::MakeLabSheet(session, QDate(2025, 3, 8)));
    bytes = static_cast<std::size_t>(pdf.size());
    benchmark::DoNotOptimize(pdf.constData());
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LabSheetPdf)->Unit(benchmark::kMillisecond);

}  // namespace
