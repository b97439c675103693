// SPDX-License-Identifier: MIT
// The window of measurements as a student uses it: typing and pasting readings, undo, the table
// following the solve, the marks on the board, the CSV file; and the teacher's task box.
#include "window/measurements_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <string>

#include "field/domain.h"
#include "field/geometry.h"
#include "files/picture_files.h"
#include "lab/marks.h"
#include "layout/layout_file.h"
#include "layout_window_fixture.h"
#include "next_modal.h"
#include "toolkit/qt_canvas.h"

using fieldlab::app::MeasurementsModel;
using fieldlab::app::MeasurementsWindow;
using fieldlab::testing::DialogCall;
using fieldlab::testing::LayoutWindowFixture;
using fieldlab::testing::OnNextModal;
namespace field = fieldlab::field;
namespace lab = fieldlab::lab;
namespace layout = fieldlab::layout;
namespace platform = fieldlab::platform;

namespace {

// Drives the table of measurements through keys, clipboard and buttons, then compares the texts
// its model shows with the session's cells, the undo history, the board's pixels and the files
// written. Each test starts with the main window open and the table brought up by its shortcut,
// and ends with the main window destroyed. Most expected numbers follow from the default solve, in
// which points 1 and 3 compute to 6,00 and point 2 to 12,00, with deviations in percent of the
// electrode potential of 18. Files are read back as raw bytes, and one that cannot be opened
// counts as empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

// QObject has to stay the first base, as moc requires with multiple inheritance.
class MeasurementsWindowTest : public QObject, private LayoutWindowFixture {
  Q_OBJECT

 private:
  // Asked from the main window at each use; init checks it for null once, and the tests rely on
  // that.
  MeasurementsWindow* Table() const { return frm_->Measurements(); }
  QTableView& View() const { return Table()->View(); }
  // Points count from 1 and model rows from 0, so point 84 is row 83. The text is what the view
  // displays, already formatted, and a cell without a value gives an empty string.
  QString Shown(int point, int column) const {
    return View().model()->index(point - 1, column).data().toString();
  }
  // The texts of the measured column, point 1 first.
  QStringList MeasuredColumn() const {
    // The list holds an entry for every point, empty ones included, so comparing it whole also
    // catches a value written to a wrong point.
    QStringList texts;
    for (int point = 1; point <= field::kMeasuringPoints; ++point) {
      texts << Shown(point, MeasurementsModel::kMeasured);
    }
    return texts;
  }
  // Types into the measured cell of the point as the student does: a key starts the editor,
  // Enter commits.
  void TypeInto(int point, const QString& text) const {
    // The cell must be current before the key arrives, because the view opens its editor on the
    // current cell.
    View().setCurrentIndex(View().model()->index(point - 1, MeasurementsModel::kMeasured));
    View().setFocus();
    // The first character alone goes to the view and the rest into the editor it opens: for "12,5"
    // the view gets "1" and the editor "2,5".
    QTest::keyClicks(&View(), text.left(1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // On failure this returns from the helper alone: the test is marked as failed, but the caller
    // runs on.
    QVERIFY(editor);
    editor->insert(text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the key's handling is over.
    QCoreApplication::processEvents();
  }
  // The paste starts at the current cell. The old selection is cleared first so that cells left
  // from an earlier step play no part.
  void PasteAt(int point, const QString& block) const {
    QApplication::clipboard()->setText(block);
    View().clearSelection();
    View().setCurrentIndex(View().model()->index(point - 1, MeasurementsModel::kMeasured));
    QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
  }
  // The main window's shortcuts work where it is the active one.
  void ActivateMain() const {
    // Window systems activate a window asynchronously, so the check polls until it has happened; a
    // shortcut sent earlier could be lost.
    frm_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), frm_.get());
  }
  // Returns the texts rather than a count, so that a failed comparison prints the message that was
  // shown.
  QStringList Errors() const {
    QStringList texts;
    for (const DialogCall& call : dialogs_.OfKind(DialogCall::Kind::Error)) {
      texts << QString::fromStdString(call.text);
    }
    return texts;
  }

 private slots:
  void init() {
    // Set before the window opens, since both the parsing of readings and the expected texts use
    // the comma.
    platform::SetDecimalSeparator(',');
    QVERIFY(OpenWindowWithFiles());
    QTest::keyClick(Control("fa1"), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(Table());
    // Tests send keys to this window straight away, so it must be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(Table()));
  }
  void cleanup() { frm_.reset(); }

  void OpensBesideTheBoardWithEveryPoint() {
    QCOMPARE(Table()->windowTitle(), QString("Измерения"));
    QVERIFY(Table()->isWindow());
    QCOMPARE(View().model()->rowCount(), 84);
    QStringList titles;
    for (int column = 0; column < View().model()->columnCount(); ++column) {
      titles << View().model()->headerData(column, Qt::Horizontal).toString();
    }
    QCOMPARE(titles, QStringList({"Точка", "Расчёт, В", "Измерено, В", "Отклонение, В",
                                  "Отклонение, % fa"}));
    QCOMPARE(Shown(84, MeasurementsModel::kPoint), QString("84"));
    // The last solve, as the report file writes it.
    QCOMPARE(Shown(1, MeasurementsModel::kComputed), QString("6,00"));
    QCOMPARE(Shown(18, MeasurementsModel::kComputed), QString("17,25"));
    QCOMPARE(Table()->findChild<QLabel*>("summary")->text(),
             QString("измерений нет: впишите измеренные потенциалы в таблицу"));
    // Only the measured column is the student's.
    for (int column = 0; column < 5; ++column) {
      // Row 0 stands for the others; the flag must be set for the measured column and clear for
      // the other four.
      const bool editable =
          View().model()->flags(View().model()->index(0, column)) & Qt::ItemIsEditable;
      QCOMPARE(editable, column == MeasurementsModel::kMeasured);
    }
    // Closed, it hides, and comes back where it was, as large as it was.
    Table()->move(700, 150);
    // Size and position differ from where the window opened, so a table that came back at its
    // defaults would be noticed.
    Table()->resize(480, 400);
    Table()->close();
    QVERIFY(!Table()->isVisible());
    // Closing the table does not make the main window active by itself at once, and the shortcut
    // below needs it.
    ActivateMain();
    QTest::keyClick(Control("fa1"), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(Table()->isVisible());
    QCOMPARE(Table()->pos(), QPoint(700, 150));
    QCOMPARE(Table()->size(), QSize(480, 400));
  }

  void TypedTextsAreTakenOrMarked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("deviation");
    QTest::addColumn<QString>("percent");
    // Point 1 computes to 6,00, so 7,5 deviates by +1,50. The percentage is of fa: 1,5 / 18 = 8,3
    // %, not 25 % of the computed value.
    QTest::newRow("comma") << "7,5"
                           << "7,5"
                           << ""
                           << "+1,50"
                           << "+8,3";
    // A period is accepted as well, but the cell then shows the number with the comma.
    QTest::newRow("period") << "4.5"
                            << "4,5"
                            << ""
                            << "-1,50"
                            << "-8,3";
    // A text that is no number stays in the cell as typed, with its problem beside it, and gives
    // no deviation.
    QTest::newRow("no number") << "7,5в"
                               << "7,5в"
                               << "не число"
                               << ""
                               << "";
    // The text is a valid number but lies beyond the largest float, about 3.4e38, so it gets a
    // different problem text from the row above.
    QTest::newRow("beyond Single") << "1e39"
                                   << "1e39"
                                   << "вне диапазона Single"
                                   << ""
                                   << "";
  }
  void TypedTextsAreTakenOrMarked() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, problem);
    QFETCH(QString, deviation);
    QFETCH(QString, percent);
    TypeInto(1, typed);
    // Cells are indexed from 0, so this is point 1.
    const lab::Cell& cell = frm_->Session().Measured()[0];
    QCOMPARE(QString::fromStdString(cell.problem), problem);
    QCOMPARE(Shown(1, MeasurementsModel::kMeasured), shown);
    QCOMPARE(Shown(1, MeasurementsModel::kDeviation), deviation);
    QCOMPARE(Shown(1, MeasurementsModel::kPercent), percent);
    const QModelIndex measured = View().model()->index(0, MeasurementsModel::kMeasured);
    QCOMPARE(measured.data(Qt::ToolTipRole).toString(), problem);
    // The background marks the cell exactly when there is a problem; a valid reading leaves it
    // unset.
    QCOMPARE(measured.data(Qt::BackgroundRole).isValid(), !problem.isEmpty());
    // Enter went on to the next point.
    QCOMPARE(View().currentIndex().row(), 1);
    // One step of the history.
    QVERIFY(frm_->Session().CanUndo());
  }

  void DeviationCellsTakeTheGradeColour() {
    // The computed values are 6, 12 and 6, so the deviations are 0, 0,5 and 1 V, or 0, 2,8 and 5,6
    // % of 18. That puts one point into each of the three colours.
    TypeInto(1, "6");     // 0 %
    TypeInto(2, "12,5");  // 2,8 %
    TypeInto(3, "7");     // 5,6 %
    auto tint = [this](int point) {
      return View().model()->index(point - 1, MeasurementsModel::kPercent).data(Qt::BackgroundRole);
    };
    QCOMPARE(Shown(2, MeasurementsModel::kPercent), QString("+2,8"));
    QCOMPARE(tint(1).value<QColor>(), QColor(191, 233, 191));
    QCOMPARE(tint(2).value<QColor>(), QColor(255, 228, 191));
    QCOMPARE(tint(3).value<QColor>(), QColor(248, 191, 191));
    // Point 4 has no reading, so it has no grade and no colour.
    QVERIFY(!tint(4).isValid());
    // The mean is taken over the three measured points, not all 84: (0 + 0,5 + 1) / 3 = 0,50 V.
    QCOMPARE(Table()->findChild<QLabel*>("summary")->text(),
             QString("измерено точек: 3 из 84; наибольшее отклонение 1,00 В (5,6 % fa) в точке 3; "
                     "среднее по модулю 0,50 В (2,8 % fa)"));
  }

  // A paint of the main window while a cell is being typed in leaves the typing alone.
  void ARedrawKeepsTheTextBeingTyped() {
    View().setCurrentIndex(View().model()->index(4, MeasurementsModel::kMeasured));
    View().setFocus();
    // The key opens an editor that stays open, since nothing here presses Enter.
    QTest::keyClicks(&View(), "3");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, ",2");
    frm_->repaint();
    // A new solve refreshes the computed columns too. A reset of the whole model would close the
    // editor, so the refresh has to do without one.
    frm_->q1Click();
    QCOMPARE(editor->text(), QString("3,2"));
  }

  void PastedBlocksFillPointsDown_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<QStringList>("values");
    // The line end after the last value does not count as a fourth, empty row, and the period in
    // 3.5 becomes a comma.
    QTest::newRow("column, LF") << 10 << "1\n2,5\n3.5\n"
                                << QList<int>{10, 11, 12} << QStringList{"1", "2,5", "3,5"};
    // Two values from point 83 just fit: the last one lands on point 84.
    QTest::newRow("column, CR LF, no last end")
        << 83 << "4\r\n5" << QList<int>{83, 84} << QStringList{"4", "5"};
    // Rows are read left to right, then down, so the 2 by 3 block fills points 1 to 6 of the one
    // measured column.
    QTest::newRow("rows of tabs") << 1 << "1\t2\t3\r\n4\t5\t6\r\n"
                                  << QList<int>{1, 2, 3, 4, 5, 6}
                                  << QStringList{"1", "2", "3", "4", "5", "6"};
    // Here the first column names the points: the values go to 29 and 30, and the current cell at
    // point 40 is ignored.
    QTest::newRow("numbered points") << 40 << "29\t1,25\n30\t-2\n"
                                     << QList<int>{29, 30} << QStringList{"1,25", "-2"};
  }
  void PastedBlocksFillPointsDown() {
    QFETCH(int, first);
    QFETCH(QString, block);
    QFETCH(QList<int>, points);
    QFETCH(QStringList, values);
    PasteAt(first, block);
    // Starts with every cell empty, so the comparison also proves that points outside the block
    // were not touched.
    QStringList expected(field::kMeasuringPoints);
    for (qsizetype i = 0; i < points.size(); ++i) expected[points[i] - 1] = values[i];
    QCOMPARE(MeasuredColumn(), expected);
    QVERIFY(Errors().isEmpty());
  }

  void ARefusedPasteChangesNothing_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("error");
    // From point 80 to 84 there is room for 5 values and the block has 6. It is refused whole, not
    // cut to fit.
    QTest::newRow("too long") << 80 << "1\n2\n3\n4\n5\n6\n"
                              << "Значения не вставлены: во вставке больше строк, чем строк "
                                 "таблицы от точки 80 до 84 (5)";
    // The first two rows are good, yet they must not be written either: a paste is taken entirely
    // or not at all.
    QTest::newRow("no number") << 1 << "1\n2\nдва\n"
                               << "Значения не вставлены: строка 3 вставки: «два» не число";
    // The first row sets the width, 2 values; the second has 1, so it cannot be told which cells
    // are meant.
    QTest::newRow("ragged") << 1 << "1\t2\n3\n"
                            << "Значения не вставлены: строка 2 вставки: 1 знач. через табуляцию, "
                               "а в первой строке 2; ожидается столбец значений или строки с "
                               "равным числом значений";
  }
  void ARefusedPasteChangesNothing() {
    QFETCH(int, first);
    QFETCH(QString, block);
    QFETCH(QString, error);
    // Point 82 is in the path of the block pasted at 80, whose third value would replace the 9. A
    // paste that wrote before checking would show up.
    TypeInto(82, "9");
    const QStringList before = MeasuredColumn();
    const std::size_t steps = frm_->Session().Steps().Count();
    PasteAt(first, block);
    QCOMPARE(Errors(), QStringList{error});
    QCOMPARE(MeasuredColumn(), before);
    // A refused paste must not leave an empty step either, which would make the next undo seem to
    // do nothing.
    QCOMPARE(frm_->Session().Steps().Count(), steps);
  }

  // A paste and a clearing of several cells are one step each, in the table window's keys.
  void UndoAndRedoTakeAPasteOrAClearingWhole() {
    PasteAt(20, "1\n2\n3\n");
    QStringList pasted(field::kMeasuringPoints);
    pasted[19] = "1";
    pasted[20] = "2";
    pasted[21] = "3";
    QCOMPARE(MeasuredColumn(), pasted);

    // Points 20 and 22 selected, 21 not.
    QItemSelectionModel* selection = View().selectionModel();
    // Clears what the paste left selected; otherwise Delete could also take point 21, which has to
    // keep its "2".
    selection->clear();
    for (int row : {19, 21}) {
      selection->select(View().model()->index(row, MeasurementsModel::kMeasured),
                        QItemSelectionModel::Select);
    }
    QTest::keyClick(&View(), Qt::Key_Delete);
    QStringList cleared(field::kMeasuringPoints);
    cleared[20] = "2";
    QCOMPARE(MeasuredColumn(), cleared);

    // The first undo restores both cleared cells together, the second removes the three pasted
    // values together.
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(MeasuredColumn(), pasted);
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(MeasuredColumn(), QStringList(field::kMeasuringPoints));
    QTest::keyClick(&View(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(MeasuredColumn(), pasted);
    // The second redo uses the other key for it, Ctrl+Shift+Z, and brings back the clearing.
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(MeasuredColumn(), cleared);
    // The main window's undo button follows.
    QVERIFY(frm_->findChild<QAction*>("UndoAction")->isEnabled());
    // Both steps are applied again, so there is something to undo and nothing left to redo.
    QVERIFY(!frm_->findChild<QAction*>("RedoAction")->isEnabled());
  }

  // While a cell is edited, its editor has the keys for its own text.
  void AnOpenEditorKeepsItsKeys() {
    // Leaves a step in the session's history, so that a Ctrl+Z going past the editor would show by
    // removing this 5.
    TypeInto(1, "5");
    QApplication::clipboard()->setText("8");
    View().setCurrentIndex(View().model()->index(1, MeasurementsModel::kMeasured));
    QTest::keyClicks(&View(), "1");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    // The 8 is inserted after the typed 1. Had the table taken the key, the editor would still
    // hold "1".
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("18"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QString("1"));
    // The undo above took back the paste inside the editor and left the session's step alone.
    QCOMPARE(Shown(1, MeasurementsModel::kMeasured), QString("5"));
  }

  void TheTableFollowsANewSolve() {
    TypeInto(1, "9");
    QCOMPARE(Shown(1, MeasurementsModel::kDeviation), QString("+3,00"));
    auto* fa1 = Control<QLineEdit>("fa1");
    // The old text is selected so that typing replaces it. Typing alone does not redraw, hence the
    // explicit start below.
    fa1->selectAll();
    QTest::keyClicks(fa1, "20");
    frm_->q1Click();
    // The field scales with fa: 6 * 20 / 18 = 6,67. The reading of 9 is then off by 2,33 V, and
    // 2,33 / 20 = 11,7 %, with the new fa as the base.
    QCOMPARE(Shown(1, MeasurementsModel::kComputed), QString("6,67"));
    QCOMPARE(Shown(1, MeasurementsModel::kDeviation), QString("+2,33"));
    QCOMPARE(Shown(1, MeasurementsModel::kPercent), QString("+11,7"));
  }

  void TheMarksShowOnTheBoardAndGoAgain() {
    frm_->repaint();
    // Kept as the reference for two comparisons: after a reading is entered with marks off, and
    // after the marks are switched off again.
    const QImage before = frm_->BoardImage();
    TypeInto(5, "6");                      // close to the model's 6,01
    QCOMPARE(frm_->BoardImage(), before);  // nothing on the board without the marks

    auto* marks = Table()->findChild<QCheckBox*>("marks");
    QVERIFY(marks->toolTip().endsWith("(Ctrl+B)"));
    QTest::keyClick(&View(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(marks->isChecked());
    QVERIFY(frm_->Session().MarksShown());
    const field::NodeAt node = field::MeasuringPoint(5);
    // Taken from the program's own grade table, so the test checks that the mark uses that colour
    // and not which colour it is.
    const QColor green = fieldlab::app::ResolveColor(lab::GradeColour(lab::Grade::Close));
    QCOMPARE(QColor(Pixel(field::NodeX(node.col), field::NodeY(node.row))), green);
    // The exported picture shows what the board shows.
    const QString fill = QStringLiteral("fill=\"%1\"").arg(green.name());
    QVERIFY(fieldlab::app::BoardSvg(frm_->Session(), frm_->size()).contains(fill.toUtf8()));

    marks->click();
    QVERIFY(!frm_->Session().MarksShown());
    // The whole image is compared, so a leftover pixel of any mark fails; the reading itself is
    // still in the table.
    QCOMPARE(frm_->BoardImage(), before);
    QVERIFY(!fieldlab::app::BoardSvg(frm_->Session(), frm_->size()).contains(fill.toUtf8()));
  }

  void TheCsvFileHoldsTheTable() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The dialog is expected to offer the current folder, so the test moves into its own and must
    // put the old one back.
    const QString was = QDir::currentPath();
    QDir::setCurrent(folder.path());
    TypeInto(2, "12,5");
    QString offered_folder, offered_name;
    const QString path = folder.filePath("лист.csv");
    // Has to be arranged before the click: the modal dialog holds up click() until it is closed,
    // so nothing after it could answer.
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      offered_folder = dialog->directory().absolutePath();
      offered_name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      dialog->selectFile(path);
      // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
      // file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();
    });
    auto* save = Table()->findChild<QPushButton*>("saveCsv");
    QVERIFY(save->toolTip().endsWith("(Ctrl+E)"));
    save->click();
    // Put back before the comparisons, because a failing one returns from the test at once, and
    // the temporary folder should not be the current one when it is deleted.
    QDir::setCurrent(was);
    QCOMPARE(offered_folder, QDir(folder.path()).absolutePath());
    QCOMPARE(offered_name, QString("измерения.csv"));
    const QByteArray csv = ReadAll(path);
    // The file opens with the UTF-8 byte order mark. Fields are parted by semicolons, which leaves
    // the decimal commas unambiguous, and points without a reading keep their empty fields.
    QVERIFY(
        csv.startsWith("\xEF\xBB\xBFТочка;Расчёт, В;Измерено, В;Отклонение, В;Отклонение, % "
                       "fa\r\n1;6,00;;;\r\n2;12,00;12,5;+0,50;+2,8\r\n3;6,00;;;\r\n"));
    QVERIFY(csv.endsWith("\r\n84;12,00;;;\r\n"));
    // One header line and 84 points, each ended by CR LF, the last one included.
    QCOMPARE(csv.count("\r\n"), 85);
    // Nothing else in the folder: no temporary file left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"лист.csv"});
  }

  void AFailedCsvSaveSaysWhy() {
    QTemporaryDir folder;
    // The parent folder does not exist, so the write cannot succeed. SaveCsv is called directly to
    // get past the file dialog.
    const QString path = folder.filePath("нет/лист.csv");
    QVERIFY(!Table()->SaveCsv(path));
    QCOMPARE(Errors(), QStringList{"Файл «" + path + "» не записан: нет папки «" +
                                   folder.filePath("нет") + "»"});
  }

  void AnOpenedTaskShowsInABoxAndOnTheButton() {
    QTemporaryDir folder;
    auto* task = Control<QToolButton>("TaskButton");
    QVERIFY(!task->isEnabled());
    // Starts from what the program itself writes, so the file is a valid layout and the added
    // lines are the only difference.
    std::string text = layout::WriteLayout(frm_->CurrentLayout());
    // The task goes in after the first line, which keeps its place at the top of the file.
    const std::size_t first_end = text.find('\n') + 1;
    text.insert(first_end, "# Вариант 7\n# снять потенциалы точек 1..20\n");
    const QString path = folder.filePath("вариант.fieldlab");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    // Closed before it is opened as a layout, so that the buffered text is on the disk by then.
    file.close();
    QVERIFY(frm_->OpenLayoutFile(path));
    // The box drops the "# " of each line and joins the lines by carriage returns, with an empty
    // line under the heading.
    const std::string box = "Задание\r\rВариант 7\rснять потенциалы точек 1..20";
    // Asks for the list anew at each call, since a copy taken once would not see the later boxes.
    auto messages = [this] { return dialogs_.OfKind(DialogCall::Kind::Message); };
    QCOMPARE(messages().size(), std::size_t(1));
    QCOMPARE(messages()[0].text, box);
    QVERIFY(task->isEnabled());
    ActivateMain();
    QTest::keyClick(Control("fa1"), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(messages().size(), std::size_t(2));
    QCOMPARE(messages()[1].text, box);
    // The button is the second way to the same box: one message came from opening the file, one
    // from the shortcut and this is the third.
    task->click();
    QCOMPARE(messages().size(), std::size_t(3));
  }
};

QTEST_MAIN(MeasurementsWindowTest)
#include "measurements_window_test.moc"
