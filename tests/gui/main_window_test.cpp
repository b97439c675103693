// SPDX-License-Identifier: MIT
#include "window/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/numbers.h"
#include "window_fixture.h"

using fieldlab::testing::DialogCall;
using fieldlab::testing::WindowFixture;
namespace field = fieldlab::field;
namespace platform = fieldlab::platform;

namespace {

// Whether a control starts checked; kNotCheckable for one that cannot be.
enum Checked : int { kNotCheckable = -1, kUnchecked = 0, kChecked = 1 };

}  // namespace

// Checks the main window by driving its real widgets and then reading back three things: the
// solver's node arrays, the count of redraws and the list of recorded dialogs. QtTest calls init
// before each test function and each data row, so a test starts from a new window with its default
// values, and cleanup destroys it. Tests may write straight into the node arrays to plant a marker
// and see whether an action wipes it. Events are processed before counts are compared, so work
// queued by a click or a paint is included.
class MainWindowTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  // Gives write access to the arrays behind the window, past its input handling: a value planted
  // here triggers no redraw of its own.
  field::State& State() { return frm_->State(); }
  // The count is cumulative within a test, so a later check expects the earlier boxes to be
  // included.
  std::size_t Errors() const { return dialogs_.OfKind(DialogCall::Kind::Error).size(); }

 private slots:
  // Expected texts such as "0,01" and "5,99996376037598" need the comma, so it is set before the
  // first window opens.
  void initTestCase() { platform::SetDecimalSeparator(','); }

  // A failed QVERIFY here makes QtTest skip the test function, so no test runs on a window that
  // did not open.
  void init() { QVERIFY(OpenNewWindow()); }
  void cleanup() { frm_.reset(); }

  void ControlsAndTheirDefaults_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("checked");
    // Rows that leave out the last argument expect a control without a check state, which differs
    // from one that is merely unchecked.
    auto row = [](const char* name, const char* kind, QRect geometry, const char* text,
                  int checked = kNotCheckable) {
      QTest::newRow(name) << QString(name) << QString(kind) << geometry << QString::fromUtf8(text)
                          << checked;
    };
    row("Label1", "QLabel", {8, 8, 77, 13}, "потенциал  fa =");
    row("fa1", "QLineEdit", {88, 0, 41, 21}, "18");
    row("Label2", "QLabel", {136, 8, 57, 13}, "точност e =");
    row("e1", "QLineEdit", {200, 0, 49, 21}, "0,01");
    row("Label4", "QLabel", {264, 0, 66, 13}, "кол-во линий");
    row("ed", "QLineEdit", {336, 0, 41, 21}, "5");
    row("cc", "QCheckBox", {272, 16, 113, 17}, "эквипотен линии", kUnchecked);
    row("cc1", "QCheckBox", {272, 72, 73, 25}, "значения", kUnchecked);
    row("ccm", "QCheckBox", {272, 32, 105, 25}, "миллиметровка", kUnchecked);
    row("Button3", "QPushButton", {8, 56, 81, 41}, "печать значений в файл");
    row("cct", "QCheckBox", {272, 56, 65, 17}, "№ точек", kChecked);
    row("ccs", "QCheckBox", {464, 48, 177, 25}, "прибл. силовые линии", kUnchecked);
    // geometry() is relative to the parent. The radio buttons below start at x = 136, beyond this
    // box's width of 105, so their coordinates are those of the window area that the box itself is
    // placed in, not of the box.
    row("RadioGroup1", "QGroupBox", {128, 24, 105, 73}, "Кривизна линий");
    row("rb1", "QRadioButton", {136, 40, 89, 17}, "прямые  ", kChecked);
    row("rb2", "QRadioButton", {136, 64, 81, 17}, "сглажена", kUnchecked);
    row("ccn", "QCheckBox", {464, 64, 161, 25}, "направляющие сил. линий", kUnchecked);
    row("Button2", "QPushButton", {8, 24, 81, 25}, "&Новый");
    row("Button1", "QPushButton", {544, 0, 89, 33}, "&и   АВТОР");
    row("q1", "QToolButton", {392, 8, 137, 33}, "СТАРТ !");
    row("Label3", "QLabel", {8, 416, 541, 13},
        "правая кнопка - посмотреть потенциал         левая - начертить \"аппендикс\"         "
        "левая+Ctrl = стереть         ");
    row("Button4", "QToolButton", {552, 408, 65, 25}, "цвета!");
  }
  void ControlsAndTheirDefaults() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, checked);
    // The temporary byte array lives until the end of this statement, so the pointer must not be
    // kept for later use.
    QWidget* widget = Control(name.toUtf8().constData());
    // className() gives the exact class, so replacing a control by a subclass with its own
    // Q_OBJECT fails here even if it looks the same.
    QCOMPARE(QString(widget->metaObject()->className()), kind);
    QCOMPARE(widget->geometry(), geometry);
    // The four classes exclude one another, so at most one cast below succeeds. A control of
    // another class leaves the text empty.
    QString actual;
    if (auto* label = qobject_cast<QLabel*>(widget)) actual = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) actual = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) actual = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) actual = group->title();
    QCOMPARE(actual, text);
    // Labels, edits and the group box give null here, and plain push buttons are not checkable;
    // both cases come out as kNotCheckable.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    QCOMPARE(button && button->isCheckable() ? int(button->isChecked()) : kNotCheckable, checked);
    QVERIFY(widget->isVisible());
  }

  void WindowTabOrderFocusAndLook() {
    QCOMPARE(frm_->windowTitle(),
             QStringLiteral(
                 "ЛАБА ПО ТОЭ: МОДЕЛИРОВАНИЕ И РАСЧЕТ ПЛОСКОПАРАЛЛЕЛЬНЫХ ПОЛЕЙ МЕТОДОМ СЕТОК"));
    QCOMPARE(frm_->pos(), QPoint(84, 122));
    // The limits are the far edges of the controls in the table above: ccs ends at 464 + 177 = 641
    // and Button4 at 408 + 25 = 433. A smaller window would cut them off.
    QVERIFY(frm_->width() > 641 && frm_->height() > 433);
    QCOMPARE(frm_->font().pixelSize(), 11);
    QCOMPARE(frm_->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    QCOMPARE(Control("q1")->font().pixelSize(), 19);
    QVERIFY(Control("q1")->font().bold());
    QVERIFY(Control("Button3")->font().italic());
    QCOMPARE(Control<QToolButton>("q1")->iconSize(), QSize(34, 26));
    QCOMPARE(Control<QToolButton>("Button4")->iconSize(), QSize(13, 15));
    QVERIFY(!Control<QPushButton>("Button2")->icon().isNull());
    QVERIFY(!Control<QPushButton>("Button1")->icon().isNull());
    QCOMPARE(Control("Button1")->cursor().shape(), Qt::WhatsThisCursor);
    QCOMPARE(Control("Button4")->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(Control("q1")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Control("Button4")->focusPolicy(), Qt::NoFocus);

    // The focus chain is a ring that also holds widgets Tab does not stop at, such as labels, so
    // these are filtered out. The walk begins at its own end condition, hence the do-while.
    QStringList order;
    QWidget* widget = Control("fa1");
    do {
      if (widget->focusPolicy() & Qt::TabFocus) order << widget->objectName();
      widget = widget->nextInFocusChain();
    } while (widget != Control("fa1"));
    QCOMPARE(order, QStringList({"fa1", "e1", "ed", "cc", "cc1", "ccm", "Button3", "cct", "ccs",
                                 "rb1", "rb2", "ccn", "Button2", "Button1"}));
  }

  void SwitchesRedrawOnceEachAndTheChosenRadioButtonNot() {
    const int before = frm_->RedrawCount();
    // Two clicks bring the box back to its first state, yet each must cost a redraw: the count
    // follows the changes, not the net result.
    QTest::mouseClick(Control("cct"), Qt::LeftButton);
    QTest::mouseClick(Control("cct"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(frm_->RedrawCount(), before + 2);
    // rb1 is already checked, so this click changes nothing and must not redraw.
    Control<QRadioButton>("rb1")->click();
    QCoreApplication::processEvents();
    QCOMPARE(frm_->RedrawCount(), before + 2);
    // This click toggles two buttons, rb1 off and rb2 on. A redraw tied to both signals would give
    // before + 4 instead of before + 3.
    Control<QRadioButton>("rb2")->click();
    QCoreApplication::processEvents();
    QCOMPARE(frm_->RedrawCount(), before + 3);
    QVERIFY(!Control<QRadioButton>("rb1")->isChecked());
  }

  void EscFreesUserFixedNodesAndRedraws() {
    // Node (5, 10) plays a node fixed by the user, and 12345 is a potential no solve here would
    // give, so its disappearance proves that a new solve ran.
    State().FixedPotential[5][10] = 7;
    State().Potential[5][10] = 12345;
    const int before = frm_->RedrawCount();
    // The key goes to an input field, not to the window, since Esc has to work while the user is
    // typing.
    QTest::keyClick(Control("e1"), Qt::Key_Escape);
    QCOMPARE(Fixed(5, 10), field::FreeNode);
    QCOMPARE(Fixed(10, 10), 18.0f);
    QCOMPARE(Fixed(1, 10), 0.0f);
    QVERIFY(State().Potential[5][10] != 12345);
    QCOMPARE(frm_->RedrawCount(), before + 1);
    QCOMPARE(Errors(), std::size_t(0));
  }

  void Fa1ChangeResetsTheGridAsTheUserTypes() {
    auto* fa1 = Control<QLineEdit>("fa1");
    const int before = frm_->RedrawCount();
    fa1->setFocus();
    // The cursor has to stand after the 8, so that Backspace turns "18" into "1".
    fa1->end(false);
    // The planted 7 is the marker: gone means the grid was reset, still there means it was left
    // alone.
    State().FixedPotential[5][10] = 7;
    QTest::keyClick(fa1, Qt::Key_Backspace);
    QCOMPARE(fa1->text(), QString("1"));
    QCOMPARE(Fixed(10, 10), 1.0f);
    QCOMPARE(Fixed(7, 6), 1.0f);
    QCOMPARE(Fixed(5, 10), field::FreeNode);

    // An empty field is no number, so the marker survives and the electrode keeps the last valid
    // value, 1.
    State().FixedPotential[5][10] = 7;
    QTest::keyClick(fa1, Qt::Key_Backspace);
    QCOMPARE(fa1->text(), QString(""));
    QCOMPARE(Fixed(5, 10), 7.0f);
    QCOMPARE(Fixed(10, 10), 1.0f);

    QTest::keyClick(fa1, Qt::Key_2);
    QCOMPARE(Fixed(5, 10), field::FreeNode);
    QCOMPARE(Fixed(10, 10), 2.0f);
    QTest::keyClick(fa1, Qt::Key_5);
    QCOMPARE(fa1->text(), QString("25"));
    QCOMPARE(Fixed(10, 15), 25.0f);

    // Both texts fail to parse, the second in spite of its leading digit, and the electrode stays
    // at 25.
    for (const char* not_a_number : {"-", "1a"}) {
      fa1->setText(not_a_number);
      QCOMPARE(Fixed(10, 15), 25.0f);
    }
    // This one parses but exceeds the largest float, about 3.4e38. Unlike the texts above it is
    // replaced by "0", and the grid is reset with that value.
    fa1->setText("1e39");
    QCOMPARE(fa1->text(), QString("0"));
    QCOMPARE(Fixed(10, 10), 0.0f);
    QCOMPARE(Fixed(8, 15), 0.0f);
    QCOMPARE(Fixed(1, 10), 0.0f);
    QCOMPARE(frm_->RedrawCount(), before);  // typing never redraws
    QCOMPARE(Errors(), std::size_t(0));
  }

  void ErrorOfAControlRedrawShowsOneBoxAndTheProgramGoesOn() {
    Control<QLineEdit>("e1")->setText("abc");
    QTest::mouseClick(Control("q1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    const auto errors = dialogs_.OfKind(DialogCall::Kind::Error);
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(errors[0].text, std::string("'abc' is not a valid floating point value"));
    QCOMPARE(errors[0].title, std::string("ТОЭ"));

    // After the correction the same click adds no box, so the total stays at one.
    Control<QLineEdit>("e1")->setText("0,01");
    QTest::mouseClick(Control("q1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(Errors(), std::size_t(1));
  }

  void FailingPaintIsReportedOnceUntilAnInputChanges() {
    // The text stays the same over three paints, so the same error is reported once; otherwise
    // each paint would bring up another box.
    Control<QLineEdit>("e1")->setText("abc");
    for (int i = 0; i < 3; ++i) {
      frm_->repaint();
      QCoreApplication::processEvents();
    }
    QCOMPARE(Errors(), std::size_t(1));
    // A different text counts as a new input even though it is just as invalid. The two paints
    // after it add one report, two in total.
    Control<QLineEdit>("e1")->setText("abcd");
    frm_->repaint();
    frm_->repaint();
    QCoreApplication::processEvents();
    const auto errors = dialogs_.OfKind(DialogCall::Kind::Error);
    QCOMPARE(errors.size(), std::size_t(2));
    QCOMPARE(errors[1].text, std::string("'abcd' is not a valid floating point value"));
  }

  void MouseStrokeFixesNodesAndRightClickTellsThePotential() {
    // A stroke from (5, 8) to (5, 9): both free, so the value is asked for.
    dialogs_.inputs.push_back("3");
    const int before = frm_->RedrawCount();
    // Nodes lie 30 pixels apart: x = 260 is column 8, x = 290 column 9, and y = 250 is row 5. The
    // one scripted answer serves the whole stroke.
    Stroke({260, 250}, {290, 250});
    QCOMPARE(Fixed(5, 8), 3.0f);
    QCOMPARE(Fixed(5, 9), 3.0f);
    QCOMPARE(frm_->RedrawCount(), before + 1);
    // Ctrl alone erases.
    Stroke({260, 250}, {290, 250}, Qt::ControlModifier);
    QCOMPARE(Fixed(5, 8), field::FreeNode);
    QCOMPARE(Fixed(5, 9), field::FreeNode);

    // Press and release are both sent, and together they must give a single message.
    QTest::mousePress(&frm_->Board(), Qt::RightButton, {}, QPoint(80, 250));
    QTest::mouseRelease(&frm_->Board(), Qt::RightButton, {}, QPoint(80, 250));
    const auto messages = dialogs_.OfKind(DialogCall::Kind::Message);
    QCOMPARE(messages.size(), std::size_t(1));
    QCOMPARE(messages[0].text, std::string("потенциал точки 1  равен: 5,99996376037598"));
  }

  void DefaultPictureOnTheSurface() {
    // The surface is read back pixel by pixel, so it has to be painted first.
    frm_->repaint();
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Window);
    QCOMPARE(QColor(Pixel(200, 320)), QColor(Qt::blue));   // wall of the vertical bar
    QCOMPARE(QColor(Pixel(335, 100)), QColor(Qt::blue));   // top edge along the upper bus
    QCOMPARE(QColor(Pixel(230, 355)), QColor(Qt::black));  // grid line of column 7
    QCOMPARE(QColor(Pixel(100, 250)), QColor(Qt::black));  // row 5 across the arm
    // The point is halfway between columns 6 and 7 (200 and 230) and between rows 8 and 9 (340 and
    // 370), clear of the grid lines.
    QCOMPARE(QColor(Pixel(215, 355)), face);               // band inside the cross
    QCOMPARE(QColor(Pixel(100, 150)), face);               // band outside the cross
    // The value is opaque red in Qt's ARGB order; the default picture has none.
    QCOMPARE(BoardPixels(0xFFFF0000), 0);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
