// SPDX-License-Identifier: MIT
#include "edit/mouse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "field/domain.h"
#include "field_fixtures.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"

namespace fieldlab::edit {
namespace {

using field::FreeNode;
using platform::Answer;
using testing::DialogCall;
using testing::ScriptedDialogs;

// Plays presses and releases at chosen pixels and checks which nodes become fixed or free, which
// dialogs open and what the release returns. MousePress only records a start node in the stroke;
// MouseRelease reads that stroke, the field state, the controls and the dialog answers, so a press
// has to come before a left or middle release that should edit. The fixture holds all four
// objects, with dialogs scripted in advance and their calls recorded. The right button asks for a
// potential and changes no fixed node. Expected grids are built from a copy taken before the
// release and compared bit for bit.
constexpr int X(int col) {
  return field::NodeX(col);
}
// Rows count upward while window y grows downward: around row 5 at y = 250, y = 235 belongs to row
// 6 and y = 265 to row 4.
constexpr int Y(int row) {
  return field::NodeY(row);
}

// Compared with the whole question, carriage returns included. Yes stands for the upper bus (18 in
// these tests), No for the lower one (0).
const char* const kWhichBus =
    "если через переключатель подсоединено к:\r верхней шине - Yes(да)\r нижней шине - No(нет)";

// The window right after start-up and its first redraw: buses fixed, Fa = 18.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a comma as separator "7,5" reads as 7.5 and "1.5" is refused, and the point query
    // prints its number with a comma too.
    platform::SetDecimalSeparator(',');
    controls = field::DefaultControls();
    state = testing::SolvedField();
  }

  // Compares the whole grid as raw bytes, so a stray write to any node shows up, and even 0 and -0
  // count as different.
  static bool SameBits(const field::Grid& a, const field::Grid& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  field::State state;
  // SetUp leaves this alone. A test that runs several cases has to press again, or the start node
  // of the previous case stays in force.
  Stroke stroke;
  field::Controls controls;
  ScriptedDialogs dialogs;
};

// Row comes first here, unlike the pixels, where x comes first: the press {X(3), Y(5)} belongs to
// the node {5, 3, ...}.
struct Node {
  int row, col;
  float value;
};

// A window pixel.
struct Pixel {
  int x, y;
};

// The cases use designated initializers, which must follow the order of these fields; a field
// added or moved has to keep that order in the table as well.
struct EditCase {
  const char* name;
  MouseButton button;
  ShiftState held{};  // at the release
  Pixel press, release;
  std::vector<std::string> inputs{};
  std::vector<Answer> answers{};
  EditResult result;
  // Expected number of boxes, stated apart from the scripted inputs, so that a scripted answer
  // which is never asked for makes the case fail.
  int input_boxes = 0;
  int questions = 0;
  // A node that ends with the value it already had need not be listed: "-1 frees both" names only
  // (7, 6), because (5, 3) was free before.
  std::vector<Node> changed{};  // every other node keeps its value
};

ShiftState Ctrl() {
  return {.ctrl = true};
}

// A fixed start node passes its value to the end node without asking; a free one opens the input
// box and the answer goes to both ends. Ctrl as the only thing held frees both ends with no
// dialog. Empty text leads to the bus question, where closing it counts as No, and text that is
// not a number leaves the grid as it was and returns Nothing.
TEST_F(MouseTest, EditsFixAndFreeExactlyTheNodesOfTheStroke) {
  const auto L = MouseButton::Left;
  const auto Redraw = EditResult::Redraw;
  const auto Nothing = EditResult::Nothing;
  const std::vector<EditCase> cases = {
      {.name = "click on a free node",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(3), Y(5)},
       .inputs = {"7,5"},
       .result = Redraw,
       .input_boxes = 1,
       .changed = {{5, 3, 7.5f}}},
      {.name = "stroke from the upper bus",
       .button = L,
       .press = {X(8), Y(10)},
       .release = {X(8), Y(9)},
       .result = Redraw,
       .changed = {{9, 8, 18}}},
      {.name = "stroke from a free node",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(4), Y(5)},
       .inputs = {"2,5"},
       .result = Redraw,
       .input_boxes = 1,
       .changed = {{5, 3, 2.5f}, {5, 4, 2.5f}}},
      {.name = "click on a fixed node",
       .button = L,
       .press = {X(8), Y(1)},
       .release = {X(8), Y(1)},
       .result = Redraw},
      {.name = "ctrl-click frees a bus node",
       .button = L,
       .held = Ctrl(),
       .press = {X(8), Y(1)},
       .release = {X(8), Y(1)},
       .result = Redraw,
       .changed = {{1, 8, FreeNode}}},
      {.name = "ctrl stroke frees both ends",
       .button = L,
       .held = Ctrl(),
       .press = {X(6), Y(7)},
       .release = {X(6), Y(4)},
       .result = Redraw,
       .changed = {{7, 6, FreeNode}, {4, 6, FreeNode}}},
      {.name = "ctrl+shift is no erase",
       .button = L,
       .held = {.shift = true, .ctrl = true},
       .press = {X(3), Y(5)},
       .release = {X(3), Y(5)},
       .inputs = {"3"},
       .result = Redraw,
       .input_boxes = 1,
       .changed = {{5, 3, 3}}},
      {.name = "ctrl+alt is no erase",
       .button = L,
       .held = {.ctrl = true, .alt = true},
       .press = {X(8), Y(1)},
       .release = {X(8), Y(2)},
       .result = Redraw,
       .changed = {{2, 8, 0}}},
      {.name = "ctrl with a held button is no erase",
       .button = L,
       .held = {.ctrl = true, .middle = true},
       .press = {X(8), Y(1)},
       .release = {X(8), Y(2)},
       .result = Redraw,
       .changed = {{2, 8, 0}}},
      {.name = "middle button edits",
       .button = MouseButton::Middle,
       .press = {X(10), Y(6)},
       .release = {X(10), Y(6)},
       .inputs = {"4"},
       .result = Redraw,
       .input_boxes = 1,
       .changed = {{6, 10, 4}}},
      {.name = "-1 frees both, even a bus node",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(6), Y(7)},
       .inputs = {"-1"},
       .result = Redraw,
       .input_boxes = 1,
       .changed = {{7, 6, FreeNode}}},
      {.name = "empty, Yes: the upper bus",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(4), Y(5)},
       .inputs = {""},
       .answers = {Answer::Yes},
       .result = Redraw,
       .input_boxes = 1,
       .questions = 1,
       .changed = {{5, 3, 18}, {5, 4, 18}}},
      {.name = "empty, No: the lower bus",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(4), Y(5)},
       .inputs = {""},
       .answers = {Answer::No},
       .result = Redraw,
       .input_boxes = 1,
       .questions = 1,
       .changed = {{5, 3, 0}, {5, 4, 0}}},
      {.name = "empty, closed: the lower bus",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(3), Y(5)},
       .inputs = {""},
       .answers = {Answer::Closed},
       .result = Redraw,
       .input_boxes = 1,
       .questions = 1,
       .changed = {{5, 3, 0}}},
      {.name = "letters change nothing",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(4), Y(5)},
       .inputs = {"abc"},
       .result = Nothing,
       .input_boxes = 1},
      {.name = "a period under a comma locale",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(4), Y(5)},
       .inputs = {"1.5"},
       .result = Nothing,
       .input_boxes = 1},
      {.name = "blanks only",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(4), Y(5)},
       .inputs = {"  "},
       .result = Nothing,
       .input_boxes = 1},
      {.name = "arm wall is free: asks",
       .button = L,
       .press = {X(2), 270},
       .release = {X(2), 270},
       .inputs = {"1"},
       .result = Redraw,
       .input_boxes = 1,
       .changed = {{4, 2, 1}}},
      {.name = "bus in column 15 copies",
       .button = L,
       .press = {X(15), Y(8)},
       .release = {X(16), 200},
       .result = Redraw,
       .changed = {{7, 16, 18}}},
      {.name = "release outside the bands",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {X(3), Y(8)},
       .result = Nothing},
      {.name = "release in column 0",
       .button = L,
       .press = {X(3), Y(5)},
       .release = {30, Y(5)},
       .result = Nothing},
      {.name = "start outside uses the last press",
       .button = L,
       .press = {X(3), Y(8)},
       .release = {X(4), Y(5)},
       .result = Redraw,
       .changed = {{5, 4, 7}}},
  };
  for (const EditCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Restores the grid and the controls, since the previous case has edited the same fixture
    // objects.
    SetUp();
    // A last accepted press on (5, 5), fixed at 7, for the case that starts off the board.
    state.FixedPotential[5][5] = 7;
    // Also replaces the start node left in the stroke by the previous case. In "start outside uses
    // the last press" the press at row 8 is refused, so this one stays and its 7 is copied to (5,
    // 4).
    MousePress(stroke, MouseButton::Left, {}, X(5), Y(5));
    // Copied after (5, 5) was fixed at 7, so that this value is part of what every case expects.
    field::Grid expected = state.FixedPotential;
    for (const Node& n : tc.changed) expected[n.row][n.col] = n.value;
    dialogs = {};
    dialogs.inputs.assign(tc.inputs.begin(), tc.inputs.end());
    dialogs.answers.assign(tc.answers.begin(), tc.answers.end());

    // No modifier is passed at the press. The ctrl cases therefore show that the state at the
    // release decides between editing and freeing.
    MousePress(stroke, tc.button, {}, tc.press.x, tc.press.y);
    const EditResult result = MouseRelease(state, stroke, controls, dialogs, tc.button, tc.held,
                                           tc.release.x, tc.release.y);

    EXPECT_EQ(result, tc.result);
    EXPECT_TRUE(SameBits(state.FixedPotential, expected));
    const auto inputs = dialogs.OfKind(DialogCall::Kind::Input);
    // A wrong count leaves the test function at once, so the cases after this one do not run; the
    // EXPECT checks above let the loop go on.
    ASSERT_EQ(inputs.size(), static_cast<std::size_t>(tc.input_boxes));
    for (const DialogCall& call : inputs) {
      EXPECT_EQ(call.title, "НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!");
      EXPECT_EQ(call.text,
                "Введите потенциал этой точки\r(если ничего не знаете -- Отмена(cancel))");
      EXPECT_EQ(call.default_text, "");
    }
    const auto asks = dialogs.OfKind(DialogCall::Kind::Ask);
    ASSERT_EQ(asks.size(), static_cast<std::size_t>(tc.questions));
    for (const DialogCall& call : asks) {
      EXPECT_EQ(call.title, "Confirm");
      EXPECT_EQ(call.text, kWhichBus);
    }
    // Refused text such as "abc" is dropped silently: no message box tells the user.
    EXPECT_EQ(dialogs.OfKind(DialogCall::Kind::Message).size(), 0u);
  }
}

// One third has no exact binary form, so a copy that went through decimal text or rounding could
// come out with other bits. The start node is fixed, so no dialog answer is needed.
TEST_F(MouseTest, ExtendCopiesTheStartValueBitForBit) {
  const float odd = 1.0f / 3.0f;
  state.FixedPotential[5][3] = odd;
  MousePress(stroke, MouseButton::Left, {}, X(3), Y(5));
  EXPECT_EQ(MouseRelease(state, stroke, controls, dialogs, MouseButton::Left, {}, X(4), Y(5)),
            EditResult::Redraw);
  EXPECT_EQ(std::memcmp(&state.FixedPotential[5][4], &odd, sizeof odd), 0);
  EXPECT_EQ(state.FixedPotential[5][3], odd);
}

// 1e39 lies above the largest single, about 3.4e38, yet well within the range of a double.
TEST_F(MouseTest, AnswerBeyondSingleOverflowsAndStoresNothing) {
  const field::Grid before = state.FixedPotential;
  dialogs.inputs = {"1e39"};
  MousePress(stroke, MouseButton::Left, {}, X(3), Y(5));
  // Caught by hand instead of with EXPECT_THROW because the kind of the error is checked too.
  try {
    MouseRelease(state, stroke, controls, dialogs, MouseButton::Left, {}, X(4), Y(5));
    FAIL() << "no error";
  } catch (const platform::FloatError& e) {
    EXPECT_EQ(e.kind(), platform::FloatError::Kind::Overflow);
  }
  // Neither end may be written: the conversion to single has to fail before the first node is
  // stored, or the stroke would be half done.
  EXPECT_TRUE(SameBits(state.FixedPotential, before));
}

TEST_F(MouseTest, ReleaseBeforeAnyAcceptedPressDoesNothing) {
  // Row 0 and column 0 mean that there is no start node yet. The press below is refused and must
  // leave them so.
  stroke.DownRow = 0;
  stroke.DownCol = 0;
  const field::Grid before = state.FixedPotential;
  MousePress(stroke, MouseButton::Left, {}, 10, 10);  // off the board: not accepted
  // The release is on a valid node, so only the lacking start can stop it. Both ways are tried: a
  // plain release might ask for a value, a ctrl release might free the node.
  for (ShiftState held : {ShiftState{}, Ctrl()}) {
    EXPECT_EQ(MouseRelease(state, stroke, controls, dialogs, MouseButton::Left, held, X(3), Y(5)),
              EditResult::Nothing);
  }
  EXPECT_TRUE(SameBits(state.FixedPotential, before));
  EXPECT_TRUE(dialogs.calls.empty());
}

// A pixel halfway between two nodes goes to the even one: x = 35 falls to column 0 and is refused,
// 65 and 95 both give column 2, and 605 goes to column 20, outside the board. In the same way y =
// 235 gives row 6 and y = 265 row 4.
TEST_F(MouseTest, PressRoundsToTheNearestNodeInsideTheBands) {
  struct Case {
    int x, y;
    int row, col;  // the start node afterwards; (2, 9) is the one before
  };
  // The limits are tested on the raw pixel as well as on the node: (196, 96) and (474, 374) are
  // just inside the tall band, while x = 195 or 475 at y = 150, and y = 95 or 375 at x = 300, are
  // just outside.
  const Case cases[] = {
      {35, 250, 2, 9},  // column 0: ignored
      {36, 250, 5, 1},  {64, 250, 5, 1},   {65, 250, 5, 2},  {95, 250, 5, 2},   {110, 235, 6, 3},
      {110, 265, 4, 3}, {604, 250, 5, 19}, {605, 250, 2, 9}, {25, 250, 2, 9},   {26, 250, 2, 9},
      {110, 195, 2, 9}, {110, 275, 2, 9},  {196, 96, 10, 6}, {474, 374, 1, 15}, {195, 150, 2, 9},
      {475, 150, 2, 9}, {300, 95, 2, 9},   {300, 375, 2, 9}, {300, 384, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x=" << c.x << " y=" << c.y);
    // Puts a known start node in place, so that a refused press is seen as (2, 9) left unchanged.
    MousePress(stroke, MouseButton::Left, {}, X(9), Y(2));
    // The right button with alt held records the start node just as a plain left press does.
    MousePress(stroke, MouseButton::Right, {.alt = true}, c.x, c.y);
    EXPECT_EQ(stroke.DownRow, c.row);
    EXPECT_EQ(stroke.DownCol, c.col);
  }
}

TEST_F(MouseTest, PointQueryShowsTheSolvedPotentialOfTheNearestNode) {
  struct Case {
    int x, y;
    const char* message;  // nullptr: no message
  };
  // The text is compared whole, with its two blanks before "равен" and 15 significant digits.
  // Pixel (80, 250) is row 5, column 2, and (110, 130) is row 9, column 3.
  const Case cases[] = {
      {80, 250, "потенциал точки 1  равен: 5,99996376037598"},
      {110, 130, "потенциал точки 7  равен: 0"},
      {X(20), Y(5), nullptr},  // column 20 has no number
      {10, 250, nullptr},      // column 0
      {80, 395, nullptr},      // row 0
      {80, 60, nullptr},       // row 11
      {-500, -500, nullptr},   // far off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x=" << c.x << " y=" << c.y);
    state = {};
    field::ResetFixedNodes(state, controls.bus_potential);  // never solved: the query must solve
    const field::Grid fixed = state.FixedPotential;
    dialogs = {};
    // No press comes first: the query works from the release position alone.
    EXPECT_EQ(MouseRelease(state, stroke, controls, dialogs, MouseButton::Right, {}, c.x, c.y),
              EditResult::Nothing);
    if (c.message) {
      // Must stop the test on a wrong count, because calls[0] is read next.
      ASSERT_EQ(dialogs.calls.size(), 1u);
      EXPECT_EQ(dialogs.calls[0].kind, DialogCall::Kind::Message);
      EXPECT_EQ(dialogs.calls[0].text, c.message);
    } else {
      EXPECT_TRUE(dialogs.calls.empty());
    }
    EXPECT_TRUE(SameBits(state.FixedPotential, fixed));
    EXPECT_EQ(state.Fa, 18.0);
  }
}

// SetUp provides a field that is already solved, and the bad accuracy still throws, so the query
// solves anew each time. The same pixel gives a message when the accuracy is valid, which makes
// the empty call list proof of the order.
TEST_F(MouseTest, PointQuerySolveErrorComesBeforeAnyMessage) {
  controls.accuracy = "abc";
  EXPECT_THROW(MouseRelease(state, stroke, controls, dialogs, MouseButton::Right, {}, 80, 250),
               platform::ConvertError);
  EXPECT_TRUE(dialogs.calls.empty());
}

}  // namespace
}  // namespace fieldlab::edit
