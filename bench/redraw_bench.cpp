// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

#include "bench_application.h"
#include "field/controls.h"
#include "field/domain.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"
#include "toolkit/qt_canvas.h"
#include "window/author_window.h"
#include "window/main_window.h"

namespace {

using namespace fieldlab;

// Times whole redraws, solve included, of one board on one canvas; both live through all the
// iterations. The decimal separator is left to the caller, who must set it before the call because
// values are drawn as text.
void RedrawWith(benchmark::State& bench, const field::Controls& controls, qreal ratio = 1) {
  EnsureApplication();
  field::State state;
  field::Colours colours;
  field::ResetFixedNodes(state, controls.bus_potential);
  field::SetStartColors(colours);
  app::QtCanvas canvas(QSize(643, 439), ratio);
  for (auto _ : bench) {
    picture::Redraw(state, colours, controls, canvas);
    // Flush and the access to the pixels are timed with the redraw; constBits reads them without
    // the copy that bits could make.
    canvas.Flush();
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
}

void BM_RedrawDefaults(benchmark::State& bench) {
  platform::SetDecimalSeparator(',');
  field::Controls controls = field::DefaultControls();
  controls.node_values = true;  // point numbers and values
  RedrawWith(bench, controls);
}

// Sets the separator for its callers too: as an argument it is evaluated before the body of
// RedrawWith runs.
field::Controls EveryOverlay() {
  platform::SetDecimalSeparator(',');
  field::Controls controls = field::DefaultControls();
  controls.point_numbers = controls.node_values = controls.guides = controls.force_lines =
      controls.graph_paper = controls.equipotentials = true;
  controls.straight_lines = false;  // smoothed equipotentials
  return controls;
}

void BM_RedrawEveryOverlay(benchmark::State& bench) {
  RedrawWith(bench, EveryOverlay());
}

// The same on a screen of twice the density: four device pixels for each pixel of the picture.
void BM_RedrawEveryOverlayAtScale2(benchmark::State& bench) {
  RedrawWith(bench, EveryOverlay(), 2);
}

// Five smoothed equipotential lines over the graph-paper offsets, on the default board.
void BM_RedrawLevels(benchmark::State& bench) {
  platform::SetDecimalSeparator(',');
  field::Controls controls = field::DefaultControls();
  controls.graph_paper = controls.equipotentials = true;
  controls.straight_lines = false;
  RedrawWith(bench, controls);
}

// Both windows are made anew in each iteration, the application once at most, before the timing
// starts.
void BM_StartupToFirstPaint(benchmark::State& bench) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  for (auto _ : bench) {
    app::Tfrm frm;
    app::Tfrm2 frm2;
    frm.SetAuthorWindow(&frm2);
    // The paint arrives through the event loop, so the loop below handles events, for up to 5 ms
    // at a time, until the window has counted its first redraw.
    frm.show();
    while (frm.RedrawCount() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Hiding is kept out of the measurement; the destruction of the windows at the end of the body
    // is part of it.
    bench.PauseTiming();
    frm.hide();
    bench.ResumeTiming();
  }
}

BENCHMARK(BM_RedrawDefaults)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RedrawLevels)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RedrawEveryOverlay)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RedrawEveryOverlayAtScale2)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
