// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "bench_application.h"
#include "field/controls.h"
#include "field/domain.h"
#include "files/picture_files.h"
#include "picture/colour_scheme.h"
#include "platform/numbers.h"
#include "window/main_window.h"

namespace {

using namespace fieldlab;

field::Controls EveryOverlay() {
  field::Controls controls = field::DefaultControls();
  controls.point_numbers = controls.node_values = controls.guides = controls.force_lines =
      controls.graph_paper = controls.equipotentials = true;
  controls.straight_lines = false;  // smoothed equipotentials
  return controls;
}

// The SVG document of the board with every overlay on: the redraw, solve included, on the SVG
// canvas.
void BM_BoardSvgEveryOverlay(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  const field::Controls controls = EveryOverlay();
  field::State state;
  field::Colours colours;
  field::ResetFixedNodes(state, controls.bus_potential);
  field::SetStartColors(colours);
  std::size_t bytes = 0;
  for (auto _ : bench) {
    const QByteArray svg = app::BoardSvg(state, colours, controls, QSize(643, 439));
    bytes = static_cast<std::size_t>(svg.size());
    benchmark::DoNotOptimize(svg.constData());
  }
  bench.counters["bytes"] = static_cast<double>(bytes);
}

// The whole export from the window: the document and its file, through a temporary one.
void BM_ExportSvgEveryOverlay(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  app::Tfrm frm;
  for (const char* name : {"cc1", "ccn", "ccs", "ccm", "cc", "rb2"}) {
    frm.findChild<QAbstractButton*>(name)->setChecked(true);
  }
  QTemporaryDir folder;
  const QString path = folder.filePath("board.svg");
  for (auto _ : bench) {
    if (!frm.ExportPicture(path)) bench.SkipWithError("export failed");
  }
}

// One mouse move onto another node: the reading from the last solve, and the line painted when
// the event loop comes round.
void BM_ReadoutUpdate(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  app::Tfrm frm;
  frm.show();
  while (frm.RedrawCount() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const QPointF nodes[] = {QPointF(320, 250), QPointF(350, 250)};
  int next = 0;
  const int redraws = frm.RedrawCount();
  for (auto _ : bench) {
    QMouseEvent move(QEvent::MouseMove, nodes[next], frm.mapToGlobal(nodes[next]), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frm, &move);
    QCoreApplication::sendPostedEvents();  // the paint the move asked for
    next ^= 1;
  }
  QCoreApplication::processEvents();
  if (frm.RedrawCount() != redraws) bench.SkipWithError("a mouse move redrew the board");
  if (frm.findChild<QLabel*>("readout")->text().isEmpty()) bench.SkipWithError("no readout");
}

BENCHMARK(BM_BoardSvgEveryOverlay)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ExportSvgEveryOverlay)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadoutUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
