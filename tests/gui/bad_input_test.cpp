// SPDX-License-Identifier: MIT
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

#include "field/state.h"
#include "platform/numbers.h"
#include "window_fixture.h"

using fieldlab::testing::DialogCall;
using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::WindowFixture;
namespace field = fieldlab::field;
namespace platform = fieldlab::platform;

namespace {

constexpr float kFree = field::FreeNode;

// Where the text goes: an edit box (then START), or the input box of a stroke.
enum class Into { fa1, e1, ed, answer };

// How it goes into an edit box: keystroke by keystroke, or the whole text in one change.
constexpr bool kTyped = false;
constexpr bool kPasted = true;

// What the board shows afterwards; the flags combine.
enum Shown : unsigned {
  kRedrawn = 1,    // the board was drawn again
  kElectrode = 2,  // the electrode drawn before
  kStroke = 4,     // the input box's stroke
  kLines = 8,      // equipotential lines
};

struct Case {
  const char* name;
  char separator;
  Into into;
  const char* text;
  bool pasted;  // kTyped or kPasted
  // What follows.
  std::vector<std::string> dialogs;  // "input", "ask <title>", "error <message>"
  const char* fa1_after;
  float bus;        // FixedPotential of the upper bus, row 10 column 10
  float electrode;  // the electrode drawn before, rows 5..6 of column 10, held at 7
  float stroke;     // the input box's stroke, rows 5..6 of column 8
  double fa;        // Fa after
  unsigned shown;   // Shown flags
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
  // name                 sep  into          text           entry    dialogs                      fa1    bus    electrode  stroke  fa   the board shows                           also ticked
  // An edit of fa1 resets the grid at every keystroke that converts; START then solves.
  {"fa1 empty",           ',', Into::fa1,    "",            kTyped,  {NotFloat("")},              "",    18,    7,         kFree,  18,  kElectrode | kLines},
  {"fa1 minus",           ',', Into::fa1,    "-",           kTyped,  {NotFloat("-")},             "-",   18,    7,         kFree,  18,  kElectrode | kLines},
  {"fa1 1a",              ',', Into::fa1,    "1a",          kTyped,  {NotFloat("1a")},            "1a",  1,     kFree,     kFree,  18,  kElectrode | kLines},
  {"fa1 1e39",            ',', Into::fa1,    "1e39",        kTyped,  {kDivisionByZero},           "0",   0,     kFree,     kFree,  0,   kRedrawn},
  {"fa1 1e400 typed",     ',', Into::fa1,    "1e400",       kTyped,  {kDivisionByZero},           "00",  0,     kFree,     kFree,  0,   kRedrawn},
  {"fa1 1e400 pasted",    ',', Into::fa1,    "1e400",       kPasted, {kDivisionByZero},           "0",   0,     kFree,     kFree,  0,   kRedrawn},
  {"fa1 -1",              ',', Into::fa1,    "-1",          kTyped,  {},                          "-1",  kFree, kFree,     kFree,  -1,  kRedrawn | kLines},
  {"fa1 3e9 force lines", ',', Into::fa1,    "3e9",         kTyped,  {},                          "3e9", 3e9f,  kFree,     kFree,  3e9, kRedrawn | kLines,                        "ccs"},
  {"fa1 0",               ',', Into::fa1,    "0",           kTyped,  {kDivisionByZero},           "0",   0,     kFree,     kFree,  0,   kRedrawn},
  // e1 is read by the solve only.
  {"e1 empty",            ',', Into::e1,     "",            kTyped,  {NotFloat("")},              "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  {"e1 abc",              ',', Into::e1,     "abc",         kTyped,  {NotFloat("abc")},           "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  // Single rounding settles the default field exactly, so an accuracy of 0 ends (here after
  // 70 sweeps); only a negative one runs into the sweep bound.
  {"e1 0",                ',', Into::e1,     "0",           kTyped,  {},                          "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode | kLines},
  {"e1 -1",               ',', Into::e1,     "-1",          kTyped,  {Unsettled("-1")},           "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  {"e1 1e-30",            ',', Into::e1,     "1e-30",       kTyped,  {},                          "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode | kLines},
  {"e1 0.01 comma",       ',', Into::e1,     "0.01",        kTyped,  {NotFloat("0.01")},          "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  {"e1 1e39",             ',', Into::e1,     "1e39",        kTyped,  {kOverflow},                 "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  // ed is read by the equipotential lines, the last step: the board is drawn before it fails.
  {"ed empty",            ',', Into::ed,     "",            kTyped,  {NotInteger("")},            "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  {"ed x",                ',', Into::ed,     "x",           kTyped,  {NotInteger("x")},           "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  {"ed -3",               ',', Into::ed,     "-3",          kTyped,  {},                          "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  {"ed 0",                ',', Into::ed,     "0",           kTyped,  {},                          "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  {"ed 1000",             ',', Into::ed,     "1000",        kTyped,  {},                          "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode | kLines},
  {"ed 1001",             ',', Into::ed,     "1001",        kTyped,  {kTooManyLines},             "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  {"ed 2147483647",       ',', Into::ed,     "2147483647",  kTyped,  {kTooManyLines},             "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  {"ed 99999999999",      ',', Into::ed,     "99999999999", kTyped,  {NotInteger("99999999999")}, "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode},
  // The input box of a stroke from a free node.
  {"answer empty",        ',', Into::answer, "",            kTyped,  {"input", "ask Confirm"},    "18",  18,    7,         18,     18,  kRedrawn | kElectrode | kStroke | kLines},
  {"answer abc",          ',', Into::answer, "abc",         kTyped,  {"input"},                   "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  {"answer blanks 5",     ',', Into::answer, " 5 ",         kTyped,  {"input"},                   "18",  18,    7,         5,      18,  kRedrawn | kElectrode | kStroke | kLines},
  {"answer 1e39",         ',', Into::answer, "1e39",        kTyped,  {"input", kOverflow},        "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  {"answer -1",           ',', Into::answer, "-1",          kTyped,  {"input"},                   "18",  18,    7,         kFree,  18,  kRedrawn | kElectrode | kLines},
  {"answer 1,5",          ',', Into::answer, "1,5",         kTyped,  {"input"},                   "18",  18,    7,         1.5,    18,  kRedrawn | kElectrode | kStroke | kLines},
  {"answer 1.5 comma",    ',', Into::answer, "1.5",         kTyped,  {"input"},                   "18",  18,    7,         kFree,  18,  kElectrode | kLines},
  {"answer 1.5 period",   '.', Into::answer, "1.5",         kTyped,  {"input"},                   "18",  18,    7,         1.5,    18,  kRedrawn | kElectrode | kStroke | kLines},
  {"answer 1,5 period",   '.', Into::answer, "1,5",         kTyped,  {"input"},                   "18",  18,    7,         kFree,  18,  kElectrode | kLines},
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

class BadInputTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }
  void cleanup() { frm_.reset(); }

  void WhatTheStudentSeesAfterTyping_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < kCases.size(); ++i) QTest::newRow(kCases[i].name) << int(i);
  }
  void WhatTheStudentSeesAfterTyping() {
    QFETCH(int, index);
    const Case& row = kCases[static_cast<std::size_t>(index)];
    const fieldlab::testing::SeparatorScope separator(row.separator);
    dialogs_ = ScriptedDialogs();
    dialogs_.inputs = {"7", row.text};
    dialogs_.answers = {platform::Answer::Yes};
    QVERIFY(OpenWindow());

    // Values and lines on, and an electrode from (5, 10) to (6, 10) at 7.
    QTest::mouseClick(Control("cc1"), Qt::LeftButton);
    QTest::mouseClick(Control("cc"), Qt::LeftButton);
    if (row.also_ticked) QTest::mouseClick(Control(row.also_ticked), Qt::LeftButton);
    Stroke({320, 250}, {320, 220});
    QCoreApplication::processEvents();
    QCOMPARE(Fixed(5, 10), 7.0f);
    QCOMPARE(Pixel(320, 235), kRed);
    QVERIFY(dialogs_.OfKind(DialogCall::Kind::Error).empty());
    dialogs_.calls.clear();
    // A mark in the band that only a new board covers.
    frm_->Surface().Fill(QRegion(560, 300, 20, 20), kMarker);

    if (row.into == Into::answer) {
      Stroke({260, 250}, {260, 220});
      QCoreApplication::processEvents();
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

    auto shows = [&row](Shown what) { return (row.shown & what) != 0; };
    QCOMPARE(Pixel(570, 310) != QColor(12, 34, 56).rgb(), shows(kRedrawn));
    QCOMPARE(Pixel(320, 235) == kRed, shows(kElectrode));
    QCOMPARE(Pixel(260, 235) == kRed, shows(kStroke));
    QCOMPARE(BoardPixels(kYellow) > 0, shows(kLines));
  }
};

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
