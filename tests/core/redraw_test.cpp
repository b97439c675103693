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

// Redraws one field onto a canvas that records operations, then checks which steps drew, in what
// order, and which font, pen and brush each handed to the next. Steps are told apart only by the
// kind of operation and the drawing state recorded with it, so the fixture gives the colours
// distinct values before anything is drawn. One test runs a table of switch combinations through
// the same field and canvas; two others make the redraw throw, before it draws anything and
// partway through, and check what had been drawn by then.
constexpr TColor kGridText = platform::Rgb(1, 2, 3);
constexpr TColor kEquipotential = platform::Rgb(7, 8, 9);
constexpr TColor kGuide = platform::Rgb(11, 12, 13);
constexpr TColor kBackground = platform::Rgb(20, 21, 22);

// Which step an operation belongs to, told by its kind and the state it was drawn in.
enum class Step { Board, Numbers, Values, Guides, GraphPaper, Equipotentials };

// The order of the tests matters: an equipotential label has the same size as a node value, so its
// "f=" prefix must be looked at before the size. Whatever matches no rule counts as the board, so
// a new kind of operation would show up there.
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
    // A move leaves no mark, so the pen it happens to be made with must not start a run.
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
    // These override the start colours, so they have to follow SetStartColors; StepOf relies on
    // the guide and equipotential colours differing.
    colours.GridTextColor = kGridText;
    colours.EquipotentialColor = kEquipotential;
    colours.GuideColor = kGuide;
    colours.BackgroundColor = kBackground;
    controls = field::DefaultControls();
    // Each test switches on what it needs, so the point numbers start switched off.
    controls.point_numbers = false;
    // The fixed nodes take their potential from the same text that the controls hold; a test that
    // changes the text must reset them again.
    field::ResetFixedNodes(state, controls.bus_potential);
  }
  field::State state;
  field::Colours colours;
  field::Controls controls;
  RecordingCanvas canvas;
};

// Names for expected font colours. LastValue is looked up while checking, as it is the colour of
// the last node value drawn in that redraw.
enum class Colour { None, GridText, Black, LastValue };

struct SwitchCase {
  const char* name;
  bool point_numbers = false, node_values = false, guides = false, force_lines = false,
       graph_paper = false, equipotentials = false;
  std::vector<Step> runs;
  // None means that no such label may be drawn at all.
  Colour graph_labels;  // the font colour of the graph-paper labels
  Colour font_after;    // the font colour the redraw leaves
};

// Graph-paper labels set their own size but inherit the font colour: black after the numbers, the
// last value's colour after the values, else the grid text colour. Equipotential labels set the
// grid text colour themselves, so with values and equipotentials on, the redraw ends in that
// colour and not in the last value's.
TEST_F(RedrawPipeline, StepsAndTheStateHandedBetweenThem) {
  using S = Step;
  const SwitchCase cases[] = {
      {.name = "board alone",
       .runs = {S::Board},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "numbers",
       .point_numbers = true,
       .runs = {S::Board, S::Numbers},
       .graph_labels = Colour::None,
       .font_after = Colour::Black},
      {.name = "values",
       .node_values = true,
       .runs = {S::Board, S::Values},
       .graph_labels = Colour::None,
       .font_after = Colour::LastValue},
      {.name = "numbers, values",
       .point_numbers = true,
       .node_values = true,
       .runs = {S::Board, S::Numbers, S::Values},
       .graph_labels = Colour::None,
       .font_after = Colour::LastValue},
      {.name = "guides, force lines",
       .guides = true,
       .force_lines = true,
       .runs = {S::Board, S::Guides},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "graph paper",
       .graph_paper = true,
       .runs = {S::Board, S::GraphPaper},
       .graph_labels = Colour::GridText,
       .font_after = Colour::GridText},
      {.name = "numbers, graph paper",
       .point_numbers = true,
       .graph_paper = true,
       .runs = {S::Board, S::Numbers, S::GraphPaper},
       .graph_labels = Colour::Black,
       .font_after = Colour::Black},
      {.name = "values, graph paper",
       .node_values = true,
       .graph_paper = true,
       .runs = {S::Board, S::Values, S::GraphPaper},
       .graph_labels = Colour::LastValue,
       .font_after = Colour::LastValue},
      {.name = "equipotentials",
       .equipotentials = true,
       .runs = {S::Board, S::Equipotentials},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "values, equipotentials",
       .node_values = true,
       .equipotentials = true,
       .runs = {S::Board, S::Values, S::Equipotentials},
       .graph_labels = Colour::None,
       .font_after = Colour::GridText},
      {.name = "everything",
       .point_numbers = true,
       .node_values = true,
       .guides = true,
       .force_lines = true,
       .graph_paper = true,
       .equipotentials = true,
       .runs = {S::Board, S::Numbers, S::Values, S::Guides, S::GraphPaper, S::Equipotentials},
       .graph_labels = Colour::LastValue,
       .font_after = Colour::GridText},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    controls.point_numbers = c.point_numbers;
    controls.node_values = c.node_values;
    controls.guides = c.guides;
    controls.force_lines = c.force_lines;
    controls.graph_paper = c.graph_paper;
    controls.equipotentials = c.equipotentials;
    // The canvas is shared by the cases, and operations left from the previous one would add runs.
    canvas.Clear();
    Redraw(state, colours, controls, canvas);
    EXPECT_EQ(Runs(canvas), c.runs);

    TColor last_value = 0;
    bool any_value = false;
    for (const Op& op : canvas.ops) {
      const Step step = StepOf(op);
      // Board operations are exempt; every later step must find the background brush and a pen of
      // width 1.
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
    // Without this check, a redraw that drew no values would leave last_value at 0 and compare
    // against a meaningless colour.
    EXPECT_EQ(any_value, c.node_values);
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
      // Reached only for None, when a label was drawn that the case rules out; the odd colour
      // makes the font comparison fail.
      return TColor(0xDEADBEEF);
    };
    int graph_labels = 0;
    for (const Op& op : canvas.OfKind(Op::Kind::TextOut)) {
      if (StepOf(op) != Step::GraphPaper) continue;
      ++graph_labels;
      EXPECT_EQ(op.state.font, (platform::FontState{"MS Sans Serif", 7, colour(c.graph_labels)}));
    }
    EXPECT_EQ(graph_labels > 0, c.graph_labels != Colour::None);
    // The size must be back at 8 even after graph paper, whose labels use 7.
    EXPECT_EQ(canvas.State().font, (platform::FontState{"MS Sans Serif", 8, colour(c.font_after)}));
    // Set whether or not the equipotential lines are drawn.
    EXPECT_EQ(canvas.State().pen, (platform::PenState{kEquipotential, 1}));
    EXPECT_EQ(canvas.State().brush, kBackground);
  }
}

// With every switch on, an operation from any step would show, so the empty list proves that the
// accuracy text is converted before the first one.
TEST_F(RedrawPipeline, FailingSolveDrawsNothing) {
  controls = {.bus_potential = "18",
              .accuracy = "abc",
              .line_count = "5",
              .point_numbers = true,
              .node_values = true,
              .guides = true,
              .force_lines = true,
              .graph_paper = true,
              .equipotentials = true,
              .straight_lines = true};
  try {
    Redraw(state, colours, controls, canvas);
    FAIL() << "no error";
  } catch (const platform::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_TRUE(canvas.ops.empty());
}

TEST_F(RedrawPipeline, ZeroBusStopsAtTheValuesAfterTheNumbers) {
  controls.bus_potential = "0";
  // SetUp fixed the nodes at the default bus potential, so they are reset to match the zero.
  field::ResetFixedNodes(state, controls.bus_potential);
  controls.point_numbers = controls.node_values = controls.guides = controls.equipotentials = true;
  try {
    Redraw(state, colours, controls, canvas);
    FAIL() << "no error";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  // The guides and equipotentials are switched on too, yet the exception at the values keeps them
  // from running.
  EXPECT_EQ(Runs(canvas), (std::vector<Step>{Step::Board, Step::Numbers}));
  // One text for each of the 84 measuring points: the numbers were complete, and the division
  // failed before the first value was written.
  EXPECT_EQ(canvas.OfKind(Op::Kind::TextOut).size(), 84u);
}

}  // namespace
}  // namespace fieldlab::picture
