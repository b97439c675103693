// SPDX-License-Identifier: MIT
// The mouse and the keyboard on the window's controls: clicks there never reach the board, Enter
// clicks a focused push button, and an edit box that gets the focus by Tab or holds it at
// start-up has its text selected, so typing replaces it.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cstring>

#include "field/state.h"
#include "platform/numbers.h"
#include "session/window_controls.h"
#include "window_fixture.h"

using fieldlab::testing::WindowFixture;
namespace app = fieldlab::app;
namespace session = fieldlab::session;
namespace platform = fieldlab::platform;

// Sends synthetic mouse and key events to a newly opened window and checks what follows in the
// field's state, the stroke, the redraw count and the texts of the edit boxes. Qt Test runs init
// before each test, so no test sees another's window or edits. Where a test slot has a twin ending
// in _data, the twin runs first and fills the table whose rows QFETCH reads back. The keyboard
// tests depend on init having made the window active, because focus and key input belong to the
// active window.
class ControlInputTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir folder_;  // where "печать значений в файл" writes

  // Compares raw bytes of the whole grid, so a change in a single node is enough to make it false.
  bool GridIs(const decltype(fieldlab::field::State::FixedPotential)& grid) const {
    return std::memcmp(&grid, &frm_->State().FixedPotential, sizeof grid) == 0;
  }

 private slots:
  void initTestCase() {
    platform::SetDecimalSeparator(',');
    QVERIFY(folder_.isValid());
    // A file written under a relative name now lands in the temporary folder, not where the test
    // was started.
    QDir::setCurrent(folder_.path());
  }

  void init() {
    QVERIFY(OpenNewWindow());
    frm_->activateWindow();
    // Activation comes from the window system some time after the request; without the wait
    // focusWidget() could still be null.
    QVERIFY(QTest::qWaitForWindowActive(frm_.get()));
  }
  void cleanup() { frm_.reset(); }

  void RightAndMiddleClicksOnAControlStayThere_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::MouseButton>("button");
    // The rows come from the window's own table, so a control added there is tested without a
    // change here.
    for (const session::ControlEntry& entry : session::kWindowControls) {
      QTest::addRow("%s, right", entry.name) << QString(entry.name) << Qt::RightButton;
      QTest::addRow("%s, middle", entry.name) << QString(entry.name) << Qt::MiddleButton;
    }
  }
  void RightAndMiddleClicksOnAControlStayThere() {
    QFETCH(QString, name);
    QFETCH(Qt::MouseButton, button);
    QWidget* control = Control(name.toUtf8().constData());
    // The edge nearest the board, where a click passed on would name a node.
    const QRect area = control->rect();
    // QRect::bottom() is top + height - 1, so the point stays inside: a control 25 high at y = 40
    // is clicked in its own row 24.
    const QPoint at(area.center().x(), control->y() < 100 ? area.bottom() : area.top());
    // A copy, since a reference would follow the very changes the test looks for.
    const auto grid = frm_->State().FixedPotential;
    const int redraws = frm_->RedrawCount();
    QTest::mousePress(control, button, {}, at);
    QTest::mouseRelease(control, button, {}, at);
    // A stroke from where the press would have started it, to a free node of the board.
    QTest::mouseRelease(&frm_->Board(), Qt::LeftButton, {}, QPoint(260, 250));
    QCoreApplication::processEvents();
    QCOMPARE(dialogs_.calls.size(), std::size_t{0});
    // Rows and columns count from 1, so 0 means that no node was taken as the start of a stroke.
    QCOMPARE(frm_->Stroke().DownRow, 0);
    QCOMPARE(frm_->Stroke().DownCol, 0);
    QVERIFY(GridIs(grid));
    QCOMPARE(frm_->RedrawCount(), redraws);
  }

  void EnterOnAFocusedPushButtonClicksIt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Key>("key");
    for (const char* name : {"Button1", "Button2", "Button3"}) {
      QTest::addRow("%s, Return", name) << QString(name) << Qt::Key_Return;
      QTest::addRow("%s, Enter", name) << QString(name) << Qt::Key_Enter;
      QTest::addRow("%s, Space", name) << QString(name) << Qt::Key_Space;
    }
  }
  void EnterOnAFocusedPushButtonClicksIt() {
    QFETCH(QString, name);
    QFETCH(Qt::Key, key);
    auto* button = Control<QPushButton>(name.toUtf8().constData());
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    // The keypad's Enter arrives with this modifier on a real keyboard, the main Return without
    // it.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(button, key, keypad);
    // Exactly one: a key handled both on press and on release would count two.
    QCOMPARE(clicks.count(), 1);
  }

  void TypingAtStartUpReplacesTheBusPotential() {
    auto* fa1 = Control<QLineEdit>("fa1");
    QCOMPARE(QApplication::focusWidget(), fa1);
    QTest::keyClicks(QApplication::focusWidget(), "25");
    QCOMPARE(fa1->text(), QString("25"));
    // Neither Enter nor Tab was sent, so the typed text must reach the bus node by itself.
    QCOMPARE(Fixed(10, 10), 25.0f);
  }

  void AnEditBoxReachedByTabHasItsTextSelected_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("to");
    QTest::newRow("fa1 to e1") << "fa1" << false << "e1";
    QTest::newRow("e1 to ed") << "e1" << false << "ed";
    QTest::newRow("ed back to e1") << "ed" << true << "e1";
  }
  void AnEditBoxReachedByTabHasItsTextSelected() {
    QFETCH(QString, from);
    QFETCH(bool, back);
    QFETCH(QString, to);
    auto* target = Control<QLineEdit>(to.toUtf8().constData());
    // The starting box gets its focus as if by mouse, so that only the target is reached by Tab.
    Control(from.toUtf8().constData())->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClicks(target, "7");
    // Without the selection the 7 would be added to the old text instead of replacing it.
    QCOMPARE(target->text(), QString("7"));
  }
};

QTEST_MAIN(ControlInputTest)
#include "control_input_test.moc"
