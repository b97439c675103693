// SPDX-License-Identifier: MIT
// Undo and redo of the grid from the keyboard, wherever the focus is: strokes, node potentials,
// Ctrl-frees, Esc and "&Новый", the resets of typing in fa1 and opened files.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "field/geometry.h"
#include "layout/layout.h"
#include "layout_window_fixture.h"
#include "platform/numbers.h"

using fieldlab::testing::DialogCall;
using fieldlab::testing::LayoutWindowFixture;
namespace field = fieldlab::field;
namespace layout = fieldlab::layout;
namespace platform = fieldlab::platform;

class UndoTest : public QObject, private LayoutWindowFixture {
  Q_OBJECT

 private:
  const field::Grid& Grid() const { return frm_->State().FixedPotential; }
  QString Fa1() const { return Control<QLineEdit>("fa1")->text(); }
  QLineEdit* Edit(const char* name) const { return Control<QLineEdit>(name); }

  // A shortcut pressed with the focus on `where`.
  void Press(QWidget* where, Qt::Key key, Qt::KeyboardModifiers held = Qt::ControlModifier) {
    where->setFocus();
    QTest::keyClick(where, key, held);
  }
  void Undo(QWidget* where) { Press(where, Qt::Key_Z); }
  void Redo(QWidget* where) { Press(where, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
  void RedoY(QWidget* where) { Press(where, Qt::Key_Y); }

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }

  void init() { QVERIFY(OpenWindowWithFiles()); }
  void cleanup() { frm_.reset(); }

  void EveryKindOfEditIsUndoneAndRedoneInTurn() {
    QWidget* box = Control("cct");  // the focus on a switch: no text of its own
    std::vector<field::Grid> grids{Grid()};
    auto step = [&](const std::function<void()>& edit) {
      edit();
      QVERIFY(!layout::SameGrid(Grid(), grids.back()));
      grids.push_back(Grid());
    };
    dialogs_.inputs = {"3", "4", ""};
    dialogs_.answers = {platform::Answer::Yes};
    step([&] { Stroke({260, 250}, {290, 250}); });                       // asks: 3
    step([&] { Stroke({290, 250}, {290, 220}); });                       // extends at 3
    step([&] { Stroke({380, 160}, {380, 160}); });                       // a node at 4
    step([&] { Stroke({410, 160}, {410, 130}); });                       // the upper bus, Yes
    step([&] { Stroke({260, 250}, {290, 250}, Qt::ControlModifier); });  // Ctrl frees two
    step([&] { Press(Edit("e1"), Qt::Key_Escape, {}); });                // Esc
    step([&] { Stroke({230, 310}, {230, 310}); });  // a node; the box closed: the lower bus
    step([&] { Control<QAbstractButton>("Button2")->click(); });  // "&Новый"

    for (std::size_t i = grids.size() - 1; i > 0; --i) {
      const int redraws = frm_->RedrawCount();
      Undo(box);
      QVERIFY2(layout::SameGrid(Grid(), grids[i - 1]), qPrintable(QString::number(i)));
      QCOMPARE(frm_->RedrawCount(), redraws + 1);
    }
    QVERIFY(!frm_->Session().CanUndo());
    for (std::size_t i = 1; i < grids.size(); ++i) {
      i % 2 ? Redo(box) : RedoY(box);
      QVERIFY2(layout::SameGrid(Grid(), grids[i]), qPrintable(QString::number(i)));
    }
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Error).size(), std::size_t(0));
  }

  void TypingInFa1IsOneStepWhoseUndoPutsTheTextBack() {
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    const field::Grid stroke = Grid();
    QLineEdit* fa1 = Edit("fa1");
    fa1->setFocus();
    fa1->end(false);
    QTest::keyClick(fa1, Qt::Key_Backspace);
    QTest::keyClick(fa1, Qt::Key_Backspace);
    QTest::keyClicks(fa1, "25");
    QCOMPARE(Grid()[10][10], 25.0f);
    QCOMPARE(Grid()[5][8], field::FreeNode);
    const field::Grid typed = Grid();

    Undo(fa1);  // the whole typing: the text and the grid it went with
    QCOMPARE(Fa1(), QString("18"));
    QVERIFY(layout::SameGrid(Grid(), stroke));
    Redo(fa1);
    QCOMPARE(Fa1(), QString("25"));
    QVERIFY(layout::SameGrid(Grid(), typed));

    // A redraw ends the typing: what is typed after it is a step of its own.
    QTest::mouseClick(Control("q1"), Qt::LeftButton);
    fa1->end(false);
    QTest::keyClicks(fa1, "0");
    QCOMPARE(Grid()[10][10], 250.0f);
    Undo(fa1);
    QCOMPARE(Fa1(), QString("25"));
    QVERIFY(layout::SameGrid(Grid(), typed));
    Undo(fa1);
    QCOMPARE(Fa1(), QString("18"));
    QVERIFY(layout::SameGrid(Grid(), stroke));
  }

  void TheFallbackOfFa1ToZeroIsUndoneWithTheTextBefore() {
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    const field::Grid stroke = Grid();
    Edit("fa1")->setText("1e39");
    QCOMPARE(Fa1(), QString("0"));
    Undo(Control("cct"));
    QCOMPARE(Fa1(), QString("18"));
    QVERIFY(layout::SameGrid(Grid(), stroke));
    Redo(Control("cct"));
    QCOMPARE(Fa1(), QString("0"));
    QCOMPARE(Grid()[10][10], 0.0f);
    QCOMPARE(Grid()[5][8], field::FreeNode);
  }

  void AResetThatFailsHalfWayIsUndone() {
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    const field::Grid stroke = Grid();
    Edit("fa1")->setText("abc");  // no number: no reset
    QVERIFY(layout::SameGrid(Grid(), stroke));
    Press(Edit("e1"), Qt::Key_Escape, {});
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Error).size(), std::size_t(1));
    QCOMPARE(Grid()[10][10], field::FreeNode);  // every node freed before the text failed
    Undo(Edit("ed"));
    QVERIFY(layout::SameGrid(Grid(), stroke));
    QCOMPARE(Fa1(), QString("abc"));
  }

  void RightAfterAStrokeCtrlZInAnEditBoxWithNothingToUndoUndoesIt() {
    Edit("e1")->setFocus();
    const field::Grid start = Grid();
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    Undo(Edit("e1"));
    QVERIFY(layout::SameGrid(Grid(), start));
    QCOMPARE(Edit("e1")->text(), QString("0,01"));
  }

  void AnEditBoxWithItsOwnHistoryUndoesAndRedoesItsTextFirst() {
    const field::Grid start = Grid();
    QLineEdit* e1 = Edit("e1");
    e1->setFocus();
    e1->end(false);
    QTest::keyClicks(e1, "5");
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    const field::Grid stroke = Grid();

    Undo(e1);
    QCOMPARE(e1->text(), QString("0,01"));
    QVERIFY(layout::SameGrid(Grid(), stroke));
    Undo(e1);
    QVERIFY(layout::SameGrid(Grid(), start));
    RedoY(e1);
    QCOMPARE(e1->text(), QString("0,015"));
    QVERIFY(layout::SameGrid(Grid(), start));
    RedoY(e1);
    QVERIFY(layout::SameGrid(Grid(), stroke));
  }

  void AnOpenedFileIsUndoneWhole() {
    QTemporaryDir folder;
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    QTest::mouseClick(Control("cc"), Qt::LeftButton);
    files_.save_names = {folder.filePath("g.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    const layout::Layout saved = frm_->CurrentLayout();

    Press(Edit("e1"), Qt::Key_Escape, {});
    QTest::mouseClick(Control("cct"), Qt::LeftButton);
    Edit("ed")->setText("9");
    frm_->Colours().GuideColor = platform::clRed;
    files_.save_changes = {fieldlab::app::LayoutDialogs::SaveChanges::Discard};
    const layout::Layout before = frm_->CurrentLayout();
    files_.open_names = {folder.filePath("g.fieldlab")};
    QVERIFY(frm_->OpenLayout());
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), saved));

    const int redraws = frm_->RedrawCount();
    Undo(Control("cct"));
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), before));
    QCOMPARE(frm_->RedrawCount(), redraws + 1);
    Redo(Edit("fa1"));
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), saved));
    QVERIFY(!frm_->isWindowModified());
    Undo(Control("cct"));
    Undo(Control("cct"));  // the Esc before the opening
    QVERIFY(layout::SameGrid(Grid(), saved.fixed));
  }

  // Any run of edits, undos and redos: undoing every step gives the start, redoing every step
  // the last state, both bit for bit, the text of fa1 included.
  void UndoingEverythingGivesTheStartAndRedoingEverythingTheEnd_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {1u, 2u, 3u}) QTest::newRow(QByteArray::number(seed)) << seed;
  }
  void UndoingEverythingGivesTheStartAndRedoingEverythingTheEnd() {
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    auto uniform = [&](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    dialogs_.input_fallback = [&] {
      const std::string answers[] = {"3", "-1", "", "abc", "7,5"};
      return answers[uniform(0, 4)];
    };
    dialogs_.answer_fallback = [&] {
      return uniform(0, 1) ? platform::Answer::Yes : platform::Answer::No;
    };
    auto node = [&] { return QPoint(20 + 30 * uniform(6, 15), 400 - 30 * uniform(1, 10)); };
    const layout::Layout start = frm_->CurrentLayout();
    for (int i = 0; i < 80; ++i) {
      switch (uniform(0, 6)) {
        case 0:
          Stroke(node(), node());
          break;
        case 1:
          Stroke(node(), node(), Qt::ControlModifier);
          break;
        case 2:
          Press(Edit("e1"), Qt::Key_Escape, {});
          break;
        case 3:
          Edit("fa1")->setText(QString::number(uniform(-5, 40)));
          break;
        case 4:
          Undo(Control("cct"));
          break;
        case 5:
          Redo(Control("cct"));
          break;
        default:
          QTest::mouseClick(Control("q1"), Qt::LeftButton);
      }
    }
    while (frm_->Session().CanRedo()) frm_->Session().Redo();
    const layout::Layout end = frm_->CurrentLayout();
    while (frm_->Session().CanUndo()) frm_->Session().Undo();
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), start));
    while (frm_->Session().CanRedo()) frm_->Session().Redo();
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), end));
  }

  // Whatever way fa1 is edited between changes of the grid, pressing Ctrl+Z in it until nothing
  // is left to undo gives back the start: "18" and its grid, never a text without its grid.
  void EditsOfFa1AndTheGridUndoBackToTheStart_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 12; ++seed) {
      QTest::newRow(QByteArray::number(seed).constData()) << seed;
    }
  }
  void EditsOfFa1AndTheGridUndoBackToTheStart() {
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    QLineEdit* fa1 = Edit("fa1");
    const field::Grid start = Grid();
    dialogs_.input_fallback = [&] { return std::to_string(1 + below(9)); };
    dialogs_.answer_fallback = [] { return platform::Answer::Yes; };
    for (int k = 0; k < 14; ++k) {
      fa1->setFocus();
      switch (below(8)) {
        case 0:  // all of it away
          fa1->selectAll();
          QTest::keyClick(fa1, below(2) ? Qt::Key_Backspace : Qt::Key_Delete);
          break;
        case 1:  // a character away
          fa1->setCursorPosition(below(static_cast<int>(fa1->text().size()) + 1));
          QTest::keyClick(fa1, below(2) ? Qt::Key_Backspace : Qt::Key_Delete);
          break;
        case 2:  // digits typed, over a selection now and then
          if (below(2)) fa1->selectAll();
          QTest::keyClicks(fa1, QString::number(below(40)));
          break;
        case 3:  // a cut
          fa1->selectAll();
          QTest::keyClick(fa1, Qt::Key_X, Qt::ControlModifier);
          break;
        case 4:  // a paste over the text
          QApplication::clipboard()->setText(QString::number(below(30)));
          fa1->selectAll();
          QTest::keyClick(fa1, Qt::Key_V, Qt::ControlModifier);
          break;
        case 5:  // the end of a run of typing
          QTest::keyClick(fa1, Qt::Key_Return);
          break;
        default: {  // a stroke on the board, or a Ctrl-free
          const int col = 7 + below(8), row = 2 + below(8);
          const QPoint at(field::NodeX(col), field::NodeY(row));
          Stroke(at, at + QPoint(field::kStep, 0), below(4) ? Qt::NoModifier : Qt::ControlModifier);
          break;
        }
      }
      QCoreApplication::processEvents();
    }
    // (A stroke while fa1 holds no number says so in the error box; undoing says nothing.)
    const std::size_t errors = dialogs_.OfKind(DialogCall::Kind::Error).size();
    for (int k = 0; k < 200 && (frm_->Session().CanUndo() || fa1->isUndoAvailable()); ++k) {
      Undo(fa1);
    }
    QCOMPARE(Fa1(), QString("18"));
    QVERIFY(layout::SameGrid(Grid(), start));
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Error).size(), errors);
  }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
