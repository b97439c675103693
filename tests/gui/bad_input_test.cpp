// Every kind of text a student can type into the window, and what the window then does: the box
// it shows, the grid it leaves and what the board shows.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "field/state.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"

using fieldlab::app::Tfrm;
using fieldlab::testing::DialogCall;
using fieldlab::testing::ScriptedDialogs;
namespace field = fieldlab::field;
namespace platform = fieldlab::platform;

namespace {

constexpr float kFree = field::FreeNode;

// Where the text goes: an edit box (then START), or the input box of a stroke.
enum class Into { fa1, e1, ed, answer };

struct Case {
  const char* name;
  char separator;
  Into into;
  const char* text;
  bool pasted;  // the whole text in one change, not keystroke by keystroke
  // What follows.
  std::vector<std::string> dialogs;  // "input", "ask <title>", "error <message>"
  const char* fa1_after;
  float bus;        // FixedPotential of the upper bus, row 10 column 10
  float electrode;  // the electrode drawn before, rows 5..6 of column 10, held at 7
  float stroke;     // the input box's stroke, rows 5..6 of column 8
  double fa;        // Fa after
  bool redrawn;     // the board was drawn again
  bool electrode_shown;
  bool stroke_shown;
  bool lines_shown;                   // equipotential lines on the board
  const char* also_ticked = nullptr;  // a further switch turned on before the text is typed
};

std::string NotFloat(const std::string& text) {
  return "error '" + text + "' is not a valid floating point value";
}
std::string NotInteger(const std::string& text) {
  return "error '" + text + "' is not a valid integer value";
}
const std::string kOverflow = "error Floating point overflow";
const std::string kDivisionByZero = "error Floating point division by zero";
const std::string kTooManyLines = "error Число эквипотенциальных линий не может быть больше 1000";
std::string Unsettled(const std::string& accuracy) {
  return "error Поле не удалось рассчитать: после 10000 итераций потенциалы всё ещё меняются "
         "больше, чем на точность e = " +
         accuracy + ". Задайте точность e больше нуля, например 0,01";
}

// clang-format off
const std::vector<Case> kCases = {
  // name                 sep  into        text          pasted dialogs                         fa1     bus    electrode stroke fa   redrawn electrode stroke lines
  // An edit of fa1 resets the grid at every keystroke that converts; START then solves.
  {"fa1 empty",           ',', Into::fa1,  "",           false, {NotFloat("")},                 "",     18,    7,     kFree, 18,  false,  true,  false, true},
  {"fa1 minus",           ',', Into::fa1,  "-",          false, {NotFloat("-")},                "-",    18,    7,     kFree, 18,  false,  true,  false, true},
  {"fa1 1a",              ',', Into::fa1,  "1a",         false, {NotFloat("1a")},               "1a",   1,     kFree, kFree, 18,  false,  true,  false, true},
  {"fa1 1e39",            ',', Into::fa1,  "1e39",       false, {kDivisionByZero},              "0",    0,     kFree, kFree, 0,   true,   false, false, false},
  {"fa1 1e400 typed",     ',', Into::fa1,  "1e400",      false, {kDivisionByZero},              "00",   0,     kFree, kFree, 0,   true,   false, false, false},
  {"fa1 1e400 pasted",    ',', Into::fa1,  "1e400",      true,  {kDivisionByZero},              "0",    0,     kFree, kFree, 0,   true,   false, false, false},
  {"fa1 -1",              ',', Into::fa1,  "-1",         false, {},                             "-1",   kFree, kFree, kFree, -1,  true,   false, false, true},
  {"fa1 3e9 force lines", ',', Into::fa1,  "3e9",        false, {},                             "3e9",  3e9f,  kFree, kFree, 3e9, true,   false, false, true, "ccs"},
  {"fa1 0",               ',', Into::fa1,  "0",          false, {kDivisionByZero},              "0",    0,     kFree, kFree, 0,   true,   false, false, false},
  // e1 is read by the solve only.
  {"e1 empty",            ',', Into::e1,   "",           false, {NotFloat("")},                 "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  {"e1 abc",              ',', Into::e1,   "abc",        false, {NotFloat("abc")},              "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  // Single rounding settles the default field exactly, so an accuracy of 0 ends (here after
  // 70 sweeps); only a negative one runs into the sweep bound.
  {"e1 0",                ',', Into::e1,   "0",          false, {},                             "18",   18,    7,     kFree, 18,  true,   true,  false, true},
  {"e1 -1",               ',', Into::e1,   "-1",         false, {Unsettled("-1")},              "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  {"e1 1e-30",            ',', Into::e1,   "1e-30",      false, {},                             "18",   18,    7,     kFree, 18,  true,   true,  false, true},
  {"e1 0.01 comma",       ',', Into::e1,   "0.01",       false, {NotFloat("0.01")},             "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  {"e1 1e39",             ',', Into::e1,   "1e39",       false, {kOverflow},                    "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  // ed is read by the equipotential lines, the last step: the board is drawn before it fails.
  {"ed empty",            ',', Into::ed,   "",           false, {NotInteger("")},               "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  {"ed x",                ',', Into::ed,   "x",          false, {NotInteger("x")},              "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  {"ed -3",               ',', Into::ed,   "-3",         false, {},                             "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  {"ed 0",                ',', Into::ed,   "0",          false, {},                             "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  {"ed 1000",             ',', Into::ed,   "1000",       false, {},                             "18",   18,    7,     kFree, 18,  true,   true,  false, true},
  {"ed 1001",             ',', Into::ed,   "1001",       false, {kTooManyLines},                "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  {"ed 2147483647",       ',', Into::ed,   "2147483647", false, {kTooManyLines},                "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  {"ed 99999999999",      ',', Into::ed,   "99999999999",false, {NotInteger("99999999999")},    "18",   18,    7,     kFree, 18,  true,   true,  false, false},
  // The input box of a stroke from a free node.
  {"answer empty",        ',', Into::answer, "",         false, {"input", "ask Confirm"},       "18",   18,    7,     18,    18,  true,   true,  true,  true},
  {"answer abc",          ',', Into::answer, "abc",      false, {"input"},                      "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  {"answer blanks 5",     ',', Into::answer, " 5 ",      false, {"input"},                      "18",   18,    7,     5,     18,  true,   true,  true,  true},
  {"answer 1e39",         ',', Into::answer, "1e39",     false, {"input", kOverflow},           "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  {"answer -1",           ',', Into::answer, "-1",       false, {"input"},                      "18",   18,    7,     kFree, 18,  true,   true,  false, true},
  {"answer 1,5",          ',', Into::answer, "1,5",      false, {"input"},                      "18",   18,    7,     1.5,   18,  true,   true,  true,  true},
  {"answer 1.5 comma",    ',', Into::answer, "1.5",      false, {"input"},                      "18",   18,    7,     kFree, 18,  false,  true,  false, true},
  {"answer 1.5 period",   '.', Into::answer, "1.5",      false, {"input"},                      "18",   18,    7,     1.5,   18,  true,   true,  true,  true},
  {"answer 1,5 period",   '.', Into::answer, "1,5",      false, {"input"},                      "18",   18,    7,     kFree, 18,  false,  true,  false, true},
};
// clang-format on

std::string Describe(const DialogCall& call) {
  switch (call.kind) {
    case DialogCall::Kind::Input:
      return "input";
    case DialogCall::Kind::Ask:
      return "ask " + call.title;
    case DialogCall::Kind::Error:
      return "error " + call.text;
    case DialogCall::Kind::Message:
      return "message " + call.text;
    case DialogCall::Kind::Color:
      return "colour";
  }
  return "?";
}

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kYellow = 0xFFFFFF00;
const platform::TColor kMarker = platform::Rgb(12, 34, 56);

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT

 private:
  ScriptedDialogs dialogs_;
  std::unique_ptr<Tfrm> frm_;

  template <typename T = QWidget>
  T* Control(const char* name) {
    T* widget = frm_->findChild<T*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  float Fixed(int row, int col) { return frm_->State().FixedPotential[row][col]; }
  QRgb Pixel(int x, int y) { return frm_->Surface().Image().pixel(x, y); }
  void Stroke(QPoint from, QPoint to) {
    QTest::mousePress(frm_.get(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(frm_.get(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
  }

 private slots:
  void cleanup() {
    frm_.reset();
    platform::SetDecimalSeparator(',');
  }

  void WhatTheStudentSeesAfterTyping_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < kCases.size(); ++i) QTest::newRow(kCases[i].name) << int(i);
  }
  void WhatTheStudentSeesAfterTyping() {
    QFETCH(int, index);
    const Case& row = kCases[static_cast<std::size_t>(index)];
    platform::SetDecimalSeparator(row.separator);
    dialogs_ = ScriptedDialogs();
    dialogs_.inputs = {"7", row.text};
    dialogs_.answers = {platform::Answer::Yes};
    frm_ = std::make_unique<Tfrm>(&dialogs_);
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    QCoreApplication::processEvents();

    // Values and lines on, and an electrode from (5, 10) to (6, 10) at 7.
    QTest::mouseClick(Control("cc1"), Qt::LeftButton);
    QTest::mouseClick(Control("cc"), Qt::LeftButton);
    if (row.also_ticked) QTest::mouseClick(Control(row.also_ticked), Qt::LeftButton);
    Stroke({320, 250}, {320, 220});
    QCOMPARE(Fixed(5, 10), 7.0f);
    QCOMPARE(Pixel(320, 235), kRed);
    QVERIFY(dialogs_.OfKind(DialogCall::Kind::Error).empty());
    dialogs_.calls.clear();
    // A mark in the band that only a new board covers.
    frm_->Surface().Fill(QRegion(560, 300, 20, 20), kMarker);

    if (row.into == Into::answer) {
      Stroke({260, 250}, {260, 220});
    } else {
      const char* name = row.into == Into::fa1 ? "fa1" : row.into == Into::e1 ? "e1" : "ed";
      auto* edit = Control<QLineEdit>(name);
      edit->setFocus();
      if (row.pasted) {
        edit->setText(QString::fromUtf8(row.text));
      } else {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromUtf8(row.text));
      }
      QTest::mouseClick(Control("q1"), Qt::LeftButton);
      QCoreApplication::processEvents();
    }

    std::vector<std::string> dialogs;
    for (const DialogCall& call : dialogs_.calls) dialogs.push_back(Describe(call));
    auto joined = [](const std::vector<std::string>& list) {
      QString out;
      for (const std::string& item : list) out += QString::fromStdString(item) + " | ";
      return out;
    };
    QCOMPARE(joined(dialogs), joined(row.dialogs));
    for (const DialogCall& call : dialogs_.OfKind(DialogCall::Kind::Error)) {
      QCOMPARE(call.title, std::string("ТОЭ"));
    }
    QCOMPARE(Control<QLineEdit>("fa1")->text(), QString::fromUtf8(row.fa1_after));
    QCOMPARE(Fixed(10, 10), row.bus);
    QCOMPARE(Fixed(8, 15), row.bus);
    QCOMPARE(Fixed(5, 10), row.electrode);
    QCOMPARE(Fixed(6, 10), row.electrode);
    QCOMPARE(Fixed(5, 8), row.stroke);
    QCOMPARE(Fixed(6, 8), row.stroke);
    QCOMPARE(Fixed(1, 10), 0.0f);
    QCOMPARE(frm_->State().Fa, row.fa);

    QCOMPARE(Pixel(570, 310) != QColor(12, 34, 56).rgb(), row.redrawn);
    QCOMPARE(Pixel(320, 235) == kRed, row.electrode_shown);
    QCOMPARE(Pixel(260, 235) == kRed, row.stroke_shown);
    const QImage image = frm_->Surface().Image();
    int yellow = 0;
    for (int y = 100; y < 400; ++y) {
      for (int x = 0; x < image.width(); ++x) yellow += image.pixel(x, y) == kYellow;
    }
    QCOMPARE(yellow > 0, row.lines_shown);
  }
};

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
