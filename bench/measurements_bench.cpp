// SPDX-License-Identifier: MIT
// The window of measurements: opened with its 84 rows filled and painted, and a column of 84
// readings pasted into it (the history's step and the table's refresh included).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QString>

#include "bench_application.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"
#include "window/main_window.h"
#include "window/measurements_window.h"

namespace {

using namespace fieldlab;

QString Column(int offset) {
  QString block;
  for (int point = 1; point <= 84; ++point) {
    block += QString::number(point % 17 + offset) + QStringLiteral(",25\n");
  }
  return block;
}

void BM_OpenMeasurementsWindow(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  testing::ScriptedDialogs dialogs;
  app::Tfrm frm(&dialogs);
  frm.q1Click();
  frm.Session().PasteMeasured(1, Column(0).toStdString());
  for (auto _ : bench) {
    app::MeasurementsWindow window(frm.Session(), {}, &frm);
    window.show();
    benchmark::DoNotOptimize(window.grab());
  }
}

void BM_PasteMeasured84(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  testing::ScriptedDialogs dialogs;
  app::Tfrm frm(&dialogs);
  frm.q1Click();
  app::MeasurementsWindow window(frm.Session(), {}, &frm);
  window.show();
  const QString blocks[] = {Column(0), Column(1)};
  int next = 0;
  for (auto _ : bench) {
    // Each paste changes every value, so that each is a step of its own.
    QApplication::clipboard()->setText(blocks[next]);
    next = 1 - next;
    window.Paste();
    benchmark::DoNotOptimize(window.grab());
  }
  if (!dialogs.calls.empty()) bench.SkipWithError("a paste was refused");
}

}  // namespace

BENCHMARK(BM_OpenMeasurementsWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PasteMeasured84)->Unit(benchmark::kMillisecond)->Repetitions(5);
