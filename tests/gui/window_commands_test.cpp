// SPDX-License-Identifier: MIT
// The command column and the shortcuts: where the buttons sit, that every shortcut reaches its
// command from an edit box too, and what undo, redo and copy leave to the box's own text.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>
#include <memory>

#include "layout_window_fixture.h"
#include "platform/numbers.h"
#include "window/author_window.h"

using fieldlab::testing::FindControl;
using fieldlab::testing::LayoutWindowFixture;
namespace platform = fieldlab::platform;

namespace {

const char* const kCommands[] = {"OpenLayout",  "SaveLayout",  "SaveLayoutAs", "Task",
                                 "Undo",        "Redo",        "Measurements", "ExportPicture",
                                 "CopyPicture", "PrintPicture"};

}  // namespace

class WindowCommandsTest : public QObject, private LayoutWindowFixture {
  Q_OBJECT

 private:
  QAction* Action(const QString& command) const {
    auto* action = frm_->findChild<QAction*>(command + "Action");
    if (!action) qFatal("no action %s", qPrintable(command));
    return action;
  }

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }

  void init() { QVERIFY(OpenWindowWithFiles()); }
  void cleanup() { frm_.reset(); }

  void TheButtonsSitRightOfTheUpperArmAndCoverNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tip");
    auto row = [](const char* command, const char* tip) {
      QTest::newRow(command) << QString(command) << QString::fromUtf8(tip);
    };
    row("OpenLayout", "Открыть схему из файла (Ctrl+O)");
    row("SaveLayout", "Сохранить схему (Ctrl+S)");
    row("SaveLayoutAs", "Сохранить схему в другой файл (Ctrl+Shift+S)");
    row("Undo", "Отменить (Ctrl+Z)");
    row("Redo", "Вернуть отменённое (Ctrl+Shift+Z, Ctrl+Y)");
    row("Measurements", "Таблица измерений: измеренные потенциалы рядом с расчётными (Ctrl+M)");
    row("Task", "Задание преподавателя к этой схеме (Ctrl+I)");
    row("ExportPicture", "Сохранить картинку в файл PNG или SVG (Ctrl+E)");
    row("CopyPicture", "Копировать картинку в буфер обмена (Ctrl+C)");
    row("PrintPicture", "Печатать лист отчёта (Ctrl+P)");
  }
  void TheButtonsSitRightOfTheUpperArmAndCoverNothing() {
    QFETCH(QString, command);
    QFETCH(QString, tip);
    auto* button = Control<QToolButton>(qPrintable(command + "Button"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolTip(), tip);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // The panel of buttons in the free area right of the upper arm.
    QWidget* panel = button->parentWidget();
    QCOMPARE(panel->parentWidget(), frm_.get());
    QVERIFY(panel->rect().contains(button->geometry()));
    const QRect place = panel->geometry();
    // x 484..600, y 94..182: right of the arm and of the check boxes, above the cross.
    QVERIFY2(QRect(484, 94, 116, 88).contains(place), qPrintable(command));
    // The two bars of the cross, walls included.
    QVERIFY(!place.intersects(QRect(200, 100, 271, 271)));
    QVERIFY(!place.intersects(QRect(50, 190, 571, 91)));
    for (QWidget* other : frm_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // The board lies under every control.
      if (other != panel && other != &frm_->Board() && other->isVisible()) {
        QVERIFY2(!place.intersects(other->geometry()), qPrintable(other->objectName()));
      }
    }
  }

  // The panel is opaque: hovering its buttons repaints it alone, never the board (a redraw).
  void HoveringTheButtonsRedrawsNothing() {
    frm_->repaint();
    const int redraws = frm_->RedrawCount();
    for (const char* name : kCommands) {
      auto* button = Control<QToolButton>(qPrintable(QString(name) + "Button"));
      QTest::mouseMove(button, button->rect().center());
      button->repaint();
    }
    QCOMPARE(frm_->RedrawCount(), redraws);
  }

  void EveryShortcutReachesItsCommandWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("command");
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    for (const char* focus : {"fa1", "e1", "ed", "cct"}) {
      auto row = [focus](const char* name, int key, int held, const char* command) {
        QTest::addRow("%s %s", focus, name) << QString(focus) << key << held << QString(command);
      };
      row("Ctrl+O", Qt::Key_O, ctrl, "OpenLayout");
      row("Ctrl+S", Qt::Key_S, ctrl, "SaveLayout");
      row("Ctrl+Shift+S", Qt::Key_S, ctrl | shift, "SaveLayoutAs");
      row("Ctrl+Z", Qt::Key_Z, ctrl, "Undo");
      row("Ctrl+Shift+Z", Qt::Key_Z, ctrl | shift, "Redo");
      row("Ctrl+Y", Qt::Key_Y, ctrl, "Redo");
      row("Ctrl+E", Qt::Key_E, ctrl, "ExportPicture");
      row("Ctrl+C", Qt::Key_C, ctrl, "CopyPicture");
      row("Ctrl+P", Qt::Key_P, ctrl, "PrintPicture");
      row("Ctrl+M", Qt::Key_M, ctrl, "Measurements");
    }
  }
  void EveryShortcutReachesItsCommandWhereverTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, held);
    QFETCH(QString, command);
    // Something to undo and to redo, so that both commands are on.
    dialogs_.inputs = {"3", "4"};
    Stroke({260, 250}, {290, 250});
    Stroke({260, 220}, {290, 220});
    frm_->Session().Undo();

    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : kCommands) {
      spies.push_back(std::make_unique<QSignalSpy>(Action(name), &QAction::triggered));
    }
    QWidget* target = Control(qPrintable(focus));
    target->setFocus();
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (edit) edit->setCursorPosition(0);
    const QString text = edit ? edit->text() : QString();
    // The picture commands ask in dialogs of their own (a file name, a printer): cancel them.
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [] {
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    cancel.start(20);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(held));
    cancel.stop();
    for (std::size_t i = 0; i < spies.size(); ++i) {
      QCOMPARE(spies[i]->count(), kCommands[i] == command ? 1 : 0);
    }
    if (edit) {
      // The box kept its text and its cursor (Ctrl+E would have taken it to the end).
      QCOMPARE(edit->text(), text);
      QCOMPARE(edit->cursorPosition(), 0);
    }
    const QString asked = files_.asked.join(' ');
    QCOMPARE(asked.startsWith("open "), command == "OpenLayout");
    QCOMPARE(asked.startsWith("save "), command.startsWith("SaveLayout"));
  }

  // fa1 starts with its text selected; a press on the board ends that selection, so that the
  // next Ctrl+C copies the picture drawn, and a text only once it is selected again.
  void AfterAPressOnTheBoardCopyTakesThePicture() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("before");
    auto* fa1 = Control<QLineEdit>("fa1");
    QVERIFY(fa1->hasFocus());
    QVERIFY(fa1->hasSelectedText());
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    QTest::keyClick(fa1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(clipboard->text() != QString("18"));
    QVERIFY(!clipboard->image().isNull());
    fa1->selectAll();
    QTest::keyClick(fa1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString("18"));
  }

  void CopyTakesAnEditBoxSelectionFirst() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("before");
    auto* e1 = Control<QLineEdit>("e1");
    e1->setFocus();
    e1->setSelection(2, 2);
    QTest::keyClick(e1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString("01"));

    clipboard->setText("before");
    e1->deselect();
    QSignalSpy copied(Action("CopyPicture"), &QAction::triggered);
    QTest::keyClick(e1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copied.count(), 1);
    QVERIFY(clipboard->text() != QString("0,01"));  // the picture's turn, not the box's text
  }

  void UndoAndRedoAreOnOnlyWhenTheyWouldAct() {
    QAction* undo = Action("Undo");
    QAction* redo = Action("Redo");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    Control<QToolButton>("UndoButton")->click();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    Control<QToolButton>("RedoButton")->click();
    QCOMPARE(frm_->State().FixedPotential[5][8], 3.0f);

    // A window with no history: only the box's own text can be undone.
    QVERIFY(OpenNewWindow());
    undo = Action("Undo");
    redo = Action("Redo");
    auto* ed = Control<QLineEdit>("ed");
    ed->setFocus();
    QVERIFY(!undo->isEnabled());
    QTest::keyClicks(ed, "7");
    QVERIFY(undo->isEnabled());  // the box's own text
    Control<QToolButton>("UndoButton")->click();
    QCOMPARE(ed->text(), QString("5"));
    QVERIFY(redo->isEnabled());
  }

  void TheAuthorWindowListsTheCommands() {
    fieldlab::app::Tfrm2 author;
    auto* commands = FindControl<QLabel>(author, "Label5");
    for (const char* key : {"Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y",
                            "Ctrl+E", "Ctrl+C", "Ctrl+P"}) {
      QVERIFY2(commands->text().contains(key), key);
    }
    // Below the help text, which keeps its place.
    const QRect help = FindControl<QLabel>(author, "Label4")->geometry();
    QVERIFY(commands->geometry().top() >= help.bottom());
    QCOMPARE(commands->textFormat(), Qt::PlainText);
  }
};

QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
