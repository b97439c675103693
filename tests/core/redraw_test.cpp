// SPDX-License-Identifier: MIT
#include "picture/redraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/domain.h"
#include "picture/colour_scheme.h"
#include "platform/numbers.h"
#include "recording_canvas.h"

namespace fieldlab::picture {
namespace {

using platform::TColor;
using testing::Op;
using testing::RecordingCanvas;

constexpr TColor kGridText = platform::Rgb(1, 2, 3);
constexpr TColor kEquipotential = platform::Rgb(7, 8, 9);
constexpr TColor kGuide = platform::Rgb(11, 12, 13);
constexpr TColor kBackground = platform::Rgb(20, 21, 22);

// Which step an operation belongs to, told by its kind and the state it was drawn in.
enum class Step { Board, Numbers, Values, Guides, GraphPaper, Equipotentials };

Step StepOf(const Op& op) {
  switch (op.kind) {
    case Op::Kind::Rectangle:
      return Step::Board;
    case Op::Kind::Ellipse:
      return Step::GraphPaper;
    case Op::Kind::TextOut:
      if (op.state.font.name == "Arial") return Step::Numbers;
      if (op.text.rfind("f=", 0) == 0) return Step::Equipotentials;
      return op.state.font.size == 7 ? Step::GraphPaper : Step::Values;
    default:
      if (op.state.pen.color == kGuide) return Step::Guides;
      if (op.state.pen.color == kEquipotential) return Step::Equipotentials;
      return Step::Board;
  }
}

// The steps in the order they drew, each once per run of operations.
std::vector<Step> Runs(const RecordingCanvas& canvas) {
  std::vector<Step> runs;
  for (const Op& op : canvas.ops) {
    if (op.kind == Op::Kind::MoveTo) continue;
    const Step step = StepOf(op);
    if (runs.empty() || runs.back() != step) runs.push_back(step);
  }
  return runs;
}

class RedrawPipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDecimalSeparator(',');
    SetStartColors(colours);
    colours.GridTextColor = kGridText;
    colours.EquipotentialColor = kEquipotential;
    colours.GuideColor = kGuide;
    colours.BackgroundColor = kBackground;
    controls = field::DefaultControls();
    controls.cct = false;
    field::ResetFixedNodes(state, controls.fa1);
  }
  field::State state;
  Colours colours;
  field::Controls controls;
  RecordingCanvas canvas;
};

enum class Colour { None, GridText, Black, LastValue };

struct SwitchCase {
  const char* name;
  bool cct = false, cc1 = false, ccn = false, ccs = false, ccm = false, cc = false;
  std::vector<Step> runs;
  Colour graph_labels;  // the font colour of the graph-paper labels
  Colour font_after;    // the font colour the redraw leaves
};

TEST_F(RedrawPipeline, StepsAndTheStateHandedBetweenThem) {
  using S = Step;
  const SwitchCase cases[] = {
      {.name = "board alone",
       .runs = {S::Board},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "numbers",
       .cct = true,
       .runs = {S::Board, S::Numbers},
       .graph_labels = Colour::None,
       .font_after = Colour::Black},
      {.name = "values",
       .cc1 = true,
       .runs = {S::Board, S::Values},
       .graph_labels = Colour::None,
       .font_after = Colour::LastValue},
      {.name = "numbers, values",
       .cct = true,
       .cc1 = true,
       .runs = {S::Board, S::Numbers, S::Values},
       .graph_labels = Colour::None,
       .font_after = Colour::LastValue},
      {.name = "guides, force lines",
       .ccn = true,
       .ccs = true,
       .runs = {S::Board, S::Guides},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "graph paper",
       .ccm = true,
       .runs = {S::Board, S::GraphPaper},
       .graph_labels = Colour::GridText,
       .font_after = Colour::GridText},
      {.name = "numbers, graph paper",
       .cct = true,
       .ccm = true,
       .runs = {S::Board, S::Numbers, S::GraphPaper},
       .graph_labels = Colour::Black,
       .font_after = Colour::Black},
      {.name = "values, graph paper",
       .cc1 = true,
       .ccm = true,
       .runs = {S::Board, S::Values, S::GraphPaper},
       .graph_labels = Colour::LastValue,
       .font_after = Colour::LastValue},
      {.name = "equipotentials",
       .cc = true,
       .runs = {S::Board, S::Equipotentials},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "values, equipotentials",
       .cc1 = true,
       .cc = true,
       .runs = {S::Board, S::Values, S::Equipotentials},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "everything",
       .cct = true,
       .cc1 = true,
       .ccn = true,
       .ccs = true,
       .ccm = true,
       .cc = true,
       .runs = {S::Board, S::Numbers, S::Values, S::Guides, S::GraphPaper, S::Equipotentials},
       .graph_labels = Colour::LastValue,
       .font_after = Colour::GridText},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    controls.cct = c.cct;
    controls.cc1 = c.cc1;
    controls.ccn = c.ccn;
    controls.ccs = c.ccs;
    controls.ccm = c.ccm;
    controls.cc = c.cc;
    canvas.Clear();
    Redraw(state, colours, controls, canvas);
    EXPECT_EQ(Runs(canvas), c.runs);

    TColor last_value = 0;
    bool any_value = false;
    for (const Op& op : canvas.ops) {
      const Step step = StepOf(op);
      if (step != Step::Board) {
        EXPECT_EQ(op.state.brush, kBackground);
        EXPECT_EQ(op.state.pen.width, 1);
      }
      if (step == Step::Values && op.kind == Op::Kind::TextOut) {
        EXPECT_EQ(op.state.font.name, "MS Sans Serif");
        EXPECT_EQ(op.state.font.size, 8);
        last_value = op.state.font.color;
        any_value = true;
      }
      if (step == Step::Equipotentials && op.kind == Op::Kind::TextOut) {
        EXPECT_EQ(op.state.font, (platform::FontState{"MS Sans Serif", 8, kGridText}));
      }
    }
    EXPECT_EQ(any_value, c.cc1);
    auto colour = [&](Colour which) {
      switch (which) {
        case Colour::GridText:
          return kGridText;
        case Colour::Black:
          return platform::clBlack;
        case Colour::LastValue:
          return last_value;
        case Colour::None:
          break;
      }
      return TColor(0xDEADBEEF);
    };
    int graph_labels = 0;
    for (const Op& op : canvas.OfKind(Op::Kind::TextOut)) {
      if (StepOf(op) != Step::GraphPaper) continue;
      ++graph_labels;
      EXPECT_EQ(op.state.font, (platform::FontState{"MS Sans Serif", 7, colour(c.graph_labels)}));
    }
    EXPECT_EQ(graph_labels > 0, c.graph_labels != Colour::None);
    EXPECT_EQ(canvas.State().font, (platform::FontState{"MS Sans Serif", 8, colour(c.font_after)}));
    // Set whether or not the equipotential lines are drawn.
    EXPECT_EQ(canvas.State().pen, (platform::PenState{kEquipotential, 1}));
    EXPECT_EQ(canvas.State().brush, kBackground);
  }
}

TEST_F(RedrawPipeline, FailingSolveDrawsNothing) {
  controls = {.fa1 = "18",
              .e1 = "abc",
              .ed = "5",
              .cct = true,
              .cc1 = true,
              .ccn = true,
              .ccs = true,
              .ccm = true,
              .cc = true,
              .rb1 = true};
  try {
    Redraw(state, colours, controls, canvas);
    FAIL() << "no error";
  } catch (const platform::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_TRUE(canvas.ops.empty());
}

TEST_F(RedrawPipeline, ZeroBusStopsAtTheValuesAfterTheNumbers) {
  controls.fa1 = "0";
  field::ResetFixedNodes(state, controls.fa1);
  controls.cct = controls.cc1 = controls.ccn = controls.cc = true;
  try {
    Redraw(state, colours, controls, canvas);
    FAIL() << "no error";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  EXPECT_EQ(Runs(canvas), (std::vector<Step>{Step::Board, Step::Numbers}));
  EXPECT_EQ(canvas.OfKind(Op::Kind::TextOut).size(), 84u);
}

}  // namespace
}  // namespace fieldlab::picture
