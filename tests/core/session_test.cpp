// SPDX-License-Identifier: MIT
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "field/domain.h"
#include "field/geometry.h"
#include "layout/layout_file.h"
#include "platform/numbers.h"
#include "report/report.h"
#include "scripted_dialogs.h"
#include "session_fixtures.h"

namespace fieldlab::session {
namespace {

using testing::DialogCall;

constexpr const char* kNode38 = "точка 38: φ = 7,7703 В, E ≈ 0,230 В/мм";

// The inputs' defaults are written with the separator set when a session is made.
struct CommaSeparator {
  CommaSeparator() { platform::SetDecimalSeparator(','); }
};

// A session as the window starts it, on a face and files that keep everything.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session_.Begin(); }

  // A left press on one node and the release on another (or the same: a click).
  void Stroke(int row, int col, int to_row, int to_col, bool ctrl = false) {
    edit::ShiftState held;
    held.ctrl = ctrl;
    held.left = true;
    session_.Press(edit::MouseButton::Left, held, field::NodeX(col), field::NodeY(row));
    held.left = false;
    session_.Release(edit::MouseButton::Left, held, field::NodeX(to_col), field::NodeY(to_row));
  }
  void Type(const std::string& text) { session_.TextChanged(Input::BusPotential, text); }
  float Fixed(int row, int col) const { return session_.State().FixedPotential[row][col]; }
  field::Grid Grid() const { return session_.State().FixedPotential; }
  std::vector<DialogCall> Errors() const { return dialogs_.OfKind(DialogCall::Kind::Error); }

  CommaSeparator comma_;
  testing::RecordingFace face_;
  testing::ScriptedDialogs dialogs_;
  testing::MemoryFiles files_;
  Session session_{face_, dialogs_, files_};
};

TEST_F(SessionTest, StrokesNewAndUndoRedoPutBackEachGrid) {
  const field::Grid start = Grid();
  dialogs_.inputs = {"3"};
  Stroke(5, 8, 5, 9);
  EXPECT_EQ(Fixed(5, 8), 3.0f);
  const field::Grid stroked = Grid();
  session_.New();
  EXPECT_TRUE(layout::SameGrid(Grid(), start));
  EXPECT_EQ(session_.Steps().Count(), 2u);

  session_.Undo();
  EXPECT_TRUE(layout::SameGrid(Grid(), stroked));
  session_.Undo();
  EXPECT_TRUE(layout::SameGrid(Grid(), start));
  EXPECT_FALSE(session_.CanUndo());
  session_.Redo();
  EXPECT_TRUE(layout::SameGrid(Grid(), stroked));
  // Each undo and redo redraws, and leaves the inputs alone.
  EXPECT_EQ(session_.RedrawCount(), 5);
  EXPECT_TRUE(face_.inputs_shown.empty());
  EXPECT_TRUE(face_.bus_texts_shown.empty());

  // A new change ends what could be redone.
  Stroke(5, 8, 5, 9, /*ctrl=*/true);
  EXPECT_FALSE(session_.CanRedo());
  EXPECT_EQ(session_.Steps().Count(), 2u);
  // A change of nothing is no step.
  session_.New();
  EXPECT_EQ(session_.Steps().Count(), 2u);
}

TEST_F(SessionTest, ARunOfTypingInFa1IsOneStepWithItsText) {
  const field::Grid start = Grid();
  dialogs_.inputs = {"3"};
  Stroke(5, 8, 5, 9);
  const field::Grid stroked = Grid();
  // The box emptied first (Ctrl+A, BackSpace): the empty text resets nothing and is never put
  // back.
  for (const char* text : {"", "1", "12", "12-", "125"}) Type(text);
  EXPECT_EQ(session_.Inputs().bus_potential, "125");
  EXPECT_EQ(Fixed(10, 10), 125.0f);
  EXPECT_EQ(session_.Steps().Count(), 2u);
  EXPECT_TRUE(session_.UndoPutsBackBusText("125"));
  EXPECT_FALSE(session_.UndoPutsBackBusText("12"));

  session_.Undo();
  EXPECT_EQ(face_.bus_texts_shown, std::vector<std::string>({"18"}));
  EXPECT_EQ(session_.Inputs().bus_potential, "18");
  EXPECT_TRUE(layout::SameGrid(Grid(), stroked));
  session_.Undo();
  EXPECT_TRUE(layout::SameGrid(Grid(), start));

  // After an end of typing the next run is a step of its own; a run back to where it began is
  // none.
  session_.Redo();
  session_.Redo();
  session_.EndTyping();
  Type("3");
  Type("30");
  session_.EndTyping();
  Type("3");
  EXPECT_EQ(session_.Steps().Count(), 4u);
  Type("30");
  EXPECT_EQ(session_.Steps().Count(), 3u);
  EXPECT_EQ(Fixed(10, 10), 30.0f);
}

TEST_F(SessionTest, TheBoxsOwnUndoBackToTheGridsTextKeepsTheGrid) {
  dialogs_.inputs = {"3"};
  Stroke(5, 8, 5, 9);
  const field::Grid stroked = Grid();
  Type("");  // deleted: no number, no reset
  session_.TextChanged(Input::BusPotential, "18", /*box_undo=*/true);
  EXPECT_TRUE(layout::SameGrid(Grid(), stroked));
  EXPECT_EQ(session_.Steps().Count(), 1u);
  // Typed, it is a reset as ever; so is a box's undo to another number.
  Type("1");
  session_.TextChanged(Input::BusPotential, "", /*box_undo=*/true);
  session_.TextChanged(Input::BusPotential, "7", /*box_undo=*/true);
  EXPECT_EQ(Fixed(10, 10), 7.0f);
  session_.Undo();
  EXPECT_EQ(session_.Inputs().bus_potential, "18");
  EXPECT_TRUE(layout::SameGrid(Grid(), stroked));
}

TEST_F(SessionTest, ABusPotentialTheGridCannotHoldFallsBackToZero) {
  Type("1E39");
  EXPECT_EQ(face_.bus_texts_shown, std::vector<std::string>({"0"}));
  EXPECT_EQ(session_.Inputs().bus_potential, "0");
  EXPECT_EQ(Fixed(10, 10), 0.0f);
  EXPECT_TRUE(Errors().empty());
  // The failed reset and the one to 0 are one step; its undo is the text before.
  EXPECT_EQ(session_.Steps().Count(), 1u);
  session_.Undo();
  EXPECT_EQ(session_.Inputs().bus_potential, "18");
  EXPECT_EQ(Fixed(10, 10), 18.0f);
}

TEST_F(SessionTest, AFailingRedrawIsReportedOnceUntilAnInputChanges) {
  session_.TextChanged(Input::Accuracy, "abc");
  testing::RecordingCanvas canvas;
  EXPECT_EQ(session_.PaintRedraw(canvas), "'abc' is not a valid floating point value");
  EXPECT_EQ(session_.PaintRedraw(canvas), std::nullopt);
  session_.TextChanged(Input::Accuracy, "abcd");
  EXPECT_EQ(session_.PaintRedraw(canvas), "'abcd' is not a valid floating point value");
  EXPECT_EQ(session_.PaintRedraw(canvas), std::nullopt);

  // A redraw of a control says it in the box, and paints do not again.
  session_.TextChanged(Input::Accuracy, "x");
  session_.Start();
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].text, "'x' is not a valid floating point value");
  EXPECT_EQ(session_.PaintRedraw(canvas), std::nullopt);
  EXPECT_EQ(session_.RedrawCount(), 6);
}

TEST_F(SessionTest, TheReadoutFollowsTheMouseFromTheLastSolve) {
  session_.PointerAt(platform::Point{320, 250});
  EXPECT_EQ(session_.Readout(), "");  // nothing solved yet
  session_.Start();
  EXPECT_EQ(session_.Readout(), kNode38);
  EXPECT_EQ(face_.readouts, std::vector<std::string>({kNode38}));
  session_.PointerAt(platform::Point{100, 10});
  EXPECT_EQ(session_.Readout(), "");
  session_.PointerAt(std::nullopt);
  EXPECT_EQ(face_.readouts.size(), 2u);  // only changes reach the face
}

TEST_F(SessionTest, TheReportIsWrittenThenToldThenNamedUntilANodeIsRead) {
  session_.Start();
  session_.Report();
  EXPECT_EQ(files_.report, report::ReportText(session_.State()));
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].kind, DialogCall::Kind::Message);
  EXPECT_EQ(dialogs_.calls[0].text, report::kValuesWritten);
  EXPECT_EQ(session_.Readout(), "значения записаны в файл /lab/potenc.txt");
  session_.PointerAt(platform::Point{100, 10});
  EXPECT_EQ(session_.Readout(), "значения записаны в файл /lab/potenc.txt");
  session_.PointerAt(platform::Point{320, 250});
  EXPECT_EQ(session_.Readout(), kNode38);
  session_.PointerAt(std::nullopt);
  EXPECT_EQ(session_.Readout(), "");

  // A failed write says why and nothing else.
  files_.refusal = "File access denied";
  dialogs_.calls.clear();
  session_.Report();
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].kind, DialogCall::Kind::Error);
  EXPECT_EQ(dialogs_.calls[0].text, "File access denied");
  EXPECT_EQ(session_.Readout(), "");
}

TEST_F(SessionTest, SaveAndOpenRoundTripWithTheModifiedMark) {
  dialogs_.inputs = {"3"};
  Stroke(5, 8, 5, 9);
  session_.SwitchChanged(Switch::GraphPaper, true);
  EXPECT_FALSE(session_.LayoutModified());  // no file yet
  ASSERT_TRUE(session_.SaveLayout("/lab/a.fieldlab"));
  EXPECT_EQ(files_.layouts["/lab/a.fieldlab"], layout::WriteLayout(session_.CurrentLayout()));
  EXPECT_EQ(session_.LayoutName(), "/lab/a.fieldlab");
  EXPECT_FALSE(session_.LayoutModified());

  // Changed and back; undone back to the saved layout.
  session_.SwitchChanged(Switch::GraphPaper, false);
  EXPECT_TRUE(session_.LayoutModified());
  session_.SwitchChanged(Switch::GraphPaper, true);
  EXPECT_FALSE(session_.LayoutModified());
  Stroke(5, 8, 5, 9, /*ctrl=*/true);
  EXPECT_TRUE(session_.LayoutModified());
  session_.Undo();
  EXPECT_FALSE(session_.LayoutModified());

  // Another session opens the file as this one saved it; its undo puts back its own start.
  testing::RecordingFace face;
  testing::ScriptedDialogs dialogs;
  testing::MemoryFiles files;
  Session other(face, dialogs, files);
  other.Begin();
  const layout::Layout fresh = other.CurrentLayout();
  ASSERT_TRUE(other.OpenLayout("/lab/a.fieldlab", files_.layouts["/lab/a.fieldlab"]));
  EXPECT_TRUE(layout::SameLayout(other.CurrentLayout(), session_.CurrentLayout()));
  EXPECT_EQ(face.inputs_shown.size(), 1u);
  EXPECT_FALSE(other.LayoutModified());
  EXPECT_EQ(other.RedrawCount(), 0);  // the face starts the redraw
  other.Undo();
  EXPECT_TRUE(layout::SameLayout(other.CurrentLayout(), fresh));
  EXPECT_TRUE(other.LayoutModified());
  other.Redo();
  EXPECT_FALSE(other.LayoutModified());
}

TEST_F(SessionTest, FailedSavesAndBadFilesChangeNothing) {
  files_.refusal = "запись не удалась: нет места на диске или сбой носителя";
  EXPECT_FALSE(session_.SaveLayout("/lab/a.fieldlab"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].text,
            "Схема не сохранена в «a.fieldlab»: запись не удалась: нет места на диске или сбой "
            "носителя; прежний файл не изменён");
  EXPECT_EQ(session_.LayoutName(), "");

  const layout::Layout before = session_.CurrentLayout();
  EXPECT_FALSE(session_.OpenLayout("/lab/b.fieldlab", "no layout\n"));
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[1].text.rfind("Схема «b.fieldlab» не открыта: ", 0), 0u);
  EXPECT_TRUE(layout::SameLayout(session_.CurrentLayout(), before));
  EXPECT_EQ(session_.Steps().Count(), 0u);
  EXPECT_EQ(session_.LayoutName(), "");
}

TEST(History, TheOldestStepsFallOffBeyondTheLimit) {
  History history;
  auto side = [](float v) {
    GridSide s;
    s.fixed[5][8] = v;
    return s;
  };
  const std::size_t pushed = History::kLimit + 3;
  for (std::size_t i = 0; i < pushed; ++i) {
    history.Push(GridEdit::Mouse, side(float(i)), side(float(i + 1)), false);
  }
  EXPECT_EQ(history.Count(), History::kLimit);
  const GridSide* oldest = nullptr;
  while (history.CanUndo()) oldest = &history.Undo();
  EXPECT_EQ(oldest->fixed[5][8], 3.0f);
}

// Measurements typed and pasted are steps of the history like the grid's; the table follows.
TEST_F(SessionTest, MeasurementsAreStepsOfTheHistory) {
  session_.Start();
  session_.MeasuredTyped(1, "6,5");
  session_.MeasuredTyped(2, "abc");
  EXPECT_EQ(session_.Measured()[0].value, 6.5f);
  EXPECT_EQ(session_.Measured()[1].problem, "не число");
  ASSERT_TRUE(session_.PasteMeasured(2, "7\r\n8\r\n"));
  EXPECT_EQ(session_.Steps().Count(), 3u);
  EXPECT_EQ(session_.MeasuredTable().measured, 3);
  // The same text again changes nothing and is no step.
  session_.MeasuredTyped(1, "6,5");
  EXPECT_EQ(session_.Steps().Count(), 3u);

  // A refused block changes nothing and says why.
  EXPECT_FALSE(session_.PasteMeasured(83, "1\n2\n3"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].text,
            "Значения не вставлены: во вставке больше строк, чем строк таблицы от точки 83 до 84 (2)");
  EXPECT_EQ(session_.Steps().Count(), 3u);

  const int shown = face_.measurements_shown;
  session_.Undo();  // the paste, whole
  EXPECT_EQ(session_.Measured()[1].text, "abc");
  EXPECT_EQ(session_.Measured()[2], lab::Cell{});
  EXPECT_GT(face_.measurements_shown, shown);
  session_.Undo();
  session_.Undo();
  EXPECT_EQ(session_.Measured(), lab::Cells{});
  session_.Redo();
  EXPECT_EQ(session_.Measured()[0].value, 6.5f);

  // The grid's steps and the measurements' interleave.
  dialogs_.inputs = {"3"};
  Stroke(5, 8, 5, 9);
  session_.MeasuredTyped(3, "1");
  session_.Undo();
  session_.Undo();
  EXPECT_TRUE(field::IsFree(Fixed(5, 8)));
  EXPECT_EQ(session_.Measured()[0].value, 6.5f);
}

// The marks draw over the picture and leave the canvas as it was: with them off again, the
// picture is the same to the last operation.
TEST_F(SessionTest, MarksComeAndGoWithoutChangingThePicture) {
  session_.Start();
  face_.surface.Clear();
  session_.Start();
  const std::vector<testing::Op> plain = face_.surface.ops;
  session_.MeasuredTyped(38, "7,77");
  EXPECT_EQ(session_.RedrawCount(), 2);  // no marks shown: no redraw for a measurement
  face_.surface.Clear();
  session_.ShowMarks(true);
  const std::vector<testing::Op> marked = face_.surface.ops;
  ASSERT_GT(marked.size(), plain.size());
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), marked.begin(),
                         [](const testing::Op& a, const testing::Op& b) {
                           return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
                                  a.y2 == b.y2 && a.text == b.text && a.state == b.state;
                         }));
  session_.MeasuredTyped(38, "9");  // redraws, the marks being shown
  EXPECT_EQ(session_.RedrawCount(), 4);
  session_.ShowMarks(false);
  face_.surface.Clear();
  session_.Start();
  ASSERT_EQ(face_.surface.ops.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(face_.surface.ops[i].state, plain[i].state) << i;
  }
}

TEST_F(SessionTest, TheTaskShowsOnOpenAndCommentsAreNotDroppedUnasked) {
  const std::string file =
      "fieldlab-layout 1\n# Вариант 7: два электрода\n# и второй абзац\nfa1 = 20  # вольт\n"
      "measured 38 7.5\nstudent = \"Петрова А.\"\nend\n";
  ASSERT_TRUE(session_.OpenLayout("/lab/v7.fieldlab", file));
  EXPECT_EQ(face_.tasks, std::vector<std::string>{"Вариант 7: два электрода\nи второй абзац"});
  EXPECT_EQ(session_.Readout(), "задание: Вариант 7: два электрода");
  EXPECT_EQ(session_.Measured()[37].text, "7,5");
  EXPECT_EQ(session_.Sheet().student, "Петрова А.");
  EXPECT_FALSE(session_.LayoutModified());

  // The comment "# вольт" would go: the save asks, and No keeps the file.
  dialogs_.answers = {platform::Answer::No};
  EXPECT_FALSE(session_.SaveLayout("/lab/v7.fieldlab"));
  EXPECT_TRUE(files_.layouts.empty());
  const auto asked = dialogs_.OfKind(DialogCall::Kind::Ask);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text,
            "В схеме есть комментарии, которые программа не сохранит (1, первый: «# вольт»). "
            "Заголовок с заданием сохранится.\rСохранить схему в «v7.fieldlab» без этих "
            "комментариев?");
  dialogs_.answers = {platform::Answer::Yes};
  ASSERT_TRUE(session_.SaveLayout("/lab/v7.fieldlab"));
  const std::string saved = files_.layouts["/lab/v7.fieldlab"];
  EXPECT_EQ(saved.find("# Вариант 7: два электрода\n# и второй абзац\n\n# Схема"), 18u);
  // Saved once without them, the file asks no more.
  session_.SetNames("Петрова А.", "ЭЛ-21", "7");
  EXPECT_TRUE(session_.LayoutModified());
  ASSERT_TRUE(session_.SaveLayout("/lab/v7.fieldlab"));
  EXPECT_EQ(dialogs_.OfKind(DialogCall::Kind::Ask).size(), 2u);

  // Reopened: the same task, names and measurement; opening is one step, undone whole.
  Session other(face_, dialogs_, files_);
  other.Begin();
  ASSERT_TRUE(other.OpenLayout("/lab/v7.fieldlab", files_.layouts["/lab/v7.fieldlab"]));
  EXPECT_EQ(other.TaskText(), session_.TaskText());
  EXPECT_EQ(other.Sheet().group, "ЭЛ-21");
  EXPECT_EQ(other.Measured()[37].value, 7.5f);
  other.Undo();
  EXPECT_EQ(other.Measured(), lab::Cells{});
  EXPECT_EQ(other.Sheet().group, "");

  // A heading of a thousand lines shows its first forty.
  std::string heading;
  for (int i = 1; i <= 1000; ++i) heading += "# строка " + std::to_string(i) + "\n";
  ASSERT_TRUE(other.OpenLayout("/lab/long.fieldlab", "fieldlab-layout 1\n" + heading + "end\n"));
  const std::string task = other.TaskText();
  const std::string first = "строка 1\nстрока 2\n";
  const std::string last = "\nстрока 40\n…";
  EXPECT_EQ(task.substr(0, first.size()), first);
  EXPECT_EQ(task.substr(task.size() - last.size()), last);
}

}  // namespace
}  // namespace fieldlab::session
