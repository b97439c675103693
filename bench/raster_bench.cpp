// SPDX-License-Identifier: MIT
// The window's canvas alone: a redraw recorded once, then played onto it again and again, so
// that the solve and the curves' arithmetic do not hide what the drawing costs.
#include <benchmark/benchmark.h>

#include <QRegion>
#include <QSize>
#include <vector>

#include "bench_application.h"
#include "field/controls.h"
#include "field/domain.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"
#include "recording_canvas.h"
#include "toolkit/qt_canvas.h"

namespace {

using namespace fieldlab;

constexpr QSize kClient(643, 439);

// Solves and draws one board into a list of operations, each stored with the pen, brush and font
// it was drawn with. The separator is set first because the redraw turns node values into text.
std::vector<testing::Op> Record(const field::Controls& controls) {
  platform::SetDecimalSeparator(',');
  field::State state;
  field::Colours colours;
  field::ResetFixedNodes(state, controls.bus_potential);
  // Three nodes get potentials of their own, after the reset so that it cannot overwrite them. The
  // board in redraw_bench.cpp does without them.
  state.FixedPotential[5][3] = state.FixedPotential[6][4] = 9.0f;
  state.FixedPotential[8][8] = 12.0f;
  field::SetStartColors(colours);
  testing::RecordingCanvas recording;
  picture::Redraw(state, colours, controls, recording);
  return recording.ops;
}

void Play(const std::vector<testing::Op>& ops, platform::Canvas& canvas) {
  for (const testing::Op& op : ops) {
    const platform::CanvasState& s = op.state;
    // Pen and font are set only where they differ from the canvas's current ones, so a run of
    // operations with one pen sets it once. The brush is set for every operation.
    if (canvas.State().pen != s.pen) {
      canvas.SetPenColor(s.pen.color);
      canvas.SetPenWidth(s.pen.width);
    }
    canvas.SetBrushColor(s.brush);
    if (canvas.State().font != s.font) {
      canvas.SetFontName(s.font.name);
      canvas.SetFontSize(s.font.size);
      canvas.SetFontColor(s.font.color);
    }
    switch (op.kind) {
      case testing::Op::Kind::MoveTo:
        canvas.MoveTo(op.x1, op.y1);
        break;
      case testing::Op::Kind::LineTo:
        // A recorded line holds both its ends, so this move puts the canvas at the start whatever
        // was drawn before.
        canvas.MoveTo(op.x1, op.y1);
        canvas.LineTo(op.x2, op.y2);
        break;
      case testing::Op::Kind::Rectangle:
        canvas.Rectangle(op.x1, op.y1, op.x2, op.y2);
        break;
      case testing::Op::Kind::Ellipse:
        canvas.Ellipse(op.x1, op.y1, op.x2, op.y2);
        break;
      case testing::Op::Kind::TextOut:
        canvas.TextOut(op.x1, op.y1, op.text);
        break;
    }
  }
}

field::Controls EveryOverlay() {
  field::Controls controls = field::DefaultControls();
  controls.point_numbers = controls.node_values = controls.guides = controls.force_lines =
      controls.graph_paper = controls.equipotentials = true;
  controls.straight_lines = false;
  return controls;
}

// A redraw's drawing at a density, as the export draws it or, clipped to the whole window, as a
// repaint does.
void PlayOnto(benchmark::State& bench, const field::Controls& controls, int ratio, bool clip) {
  EnsureApplication();
  const std::vector<testing::Op> ops = Record(controls);
  app::QtCanvas canvas(kClient, ratio);
  // The region is 643 by 439 at either ratio and covers the whole window: it is there for the cost
  // of clipping, not to leave anything out.
  if (clip) canvas.SetClip(QRegion(0, 0, kClient.width(), kClient.height()));
  for (auto _ : bench) {
    // Nothing clears the canvas between passes. From the second pass on, Play starts with the pen
    // and font that the last operation left.
    Play(ops, canvas);
    canvas.Flush();
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  // Operations in one pass, not the sum over the iterations.
  bench.counters["operations"] = static_cast<double>(ops.size());
}

void BM_CanvasDefaults(benchmark::State& bench) {
  field::Controls controls = field::DefaultControls();
  controls.node_values = true;
  PlayOnto(bench, controls, 1, false);
}
void BM_CanvasEveryOverlay(benchmark::State& bench) {
  PlayOnto(bench, EveryOverlay(), 1, false);
}
// At ratio 2 the 643 by 439 picture takes 1286 by 878 device pixels, four times as many as at 1.
void BM_CanvasEveryOverlayAtScale2(benchmark::State& bench) {
  PlayOnto(bench, EveryOverlay(), 2, false);
}
void BM_CanvasEveryOverlayClipped(benchmark::State& bench) {
  PlayOnto(bench, EveryOverlay(), 1, true);
}
void BM_CanvasEveryOverlayClippedAtScale2(benchmark::State& bench) {
  PlayOnto(bench, EveryOverlay(), 2, true);
}

BENCHMARK(BM_CanvasDefaults)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CanvasEveryOverlay)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CanvasEveryOverlayAtScale2)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CanvasEveryOverlayClipped)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CanvasEveryOverlayClippedAtScale2)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
