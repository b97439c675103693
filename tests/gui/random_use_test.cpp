// SPDX-License-Identifier: MIT
// Random use of the window: presses and releases anywhere with any buttons and keys held, Esc,
// random texts in the edit boxes, every switch, START and the buttons, with dialogs that answer
// at random. After every event the grids must still be sound.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <string>

#include "field/state.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "window/main_window.h"
#include "window_fixture.h"

using fieldlab::app::Tfrm;
using fieldlab::testing::DialogCall;
using fieldlab::testing::FindControl;
using fieldlab::testing::ScriptedDialogs;
namespace field = fieldlab::field;
namespace platform = fieldlab::platform;

namespace {

// Drives the main window with a seeded stream of random events and checks its state after each
// one. RandomUse makes both the events and the dialogs' answers; ScriptDialogs has to run before
// the first Step, since an event may open a dialog. Step sends one event or stroke and returns its
// description, and Unsound returns the first broken rule it finds as text, or nothing. The test
// keeps the latest descriptions, stops at the first failure, and reports it only after closing the
// window and restoring the working directory.
constexpr int kEventsPerSeed = 1500;
constexpr qint64 kHangMs = 10000;

const char* const kSwitches[] = {"cct", "cc", "cc1", "ccm", "ccs", "ccn", "rb1", "rb2"};
const char* const kButtons[] = {"q1", "Button2", "Button3", "Button4"};

// Keeps references to the dialogs and the window, and the answers it installs capture this, so it
// has to live until the last dialog call. In the test the window is closed first.
class RandomUse {
 public:
  RandomUse(unsigned seed, ScriptedDialogs& dialogs, Tfrm& frm)
      : rng_(seed), dialogs_(dialogs), frm_(frm) {}

  // Both ends are included. The standard leaves the distribution's algorithm open, so one seed can
  // give other events under another standard library.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // Takes the count from the array's type and returns a reference into it; callers with a local
  // array return or store a copy.
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(Uniform(0, int(N) - 1))];
  }

  // Answers for the dialogs: numbers, blanks, junk, values beyond Single, the free marker.
  void ScriptDialogs() {
    const char sep = platform::DecimalSeparator();
    const std::string decimal = std::string("1") + sep + "5";
    const std::string negative = std::string("-7") + sep + "25";
    dialogs_.input_fallback = [this, decimal, negative] {
      // Of 1,5 and 1.5 one has the separator that is not in force. 1e39 is past the largest
      // Single, about 3.4e38, while 1e30 still fits.
      const std::string answers[] = {"",   "3",   "-1",  "abc",   "1e39",   " 5 ",  "0",
                                     "18", "1,5", "1.5", decimal, negative, "1e30", "100"};
      return Pick(answers);
    };
    dialogs_.answer_fallback = [this] {
      const platform::Answer answers[] = {platform::Answer::Yes, platform::Answer::No,
                                          platform::Answer::Closed};
      return Pick(answers);
    };
    dialogs_.color_fallback = [this]() -> std::optional<platform::TColor> {
      if (Chance(0.3)) return std::nullopt;
      return platform::Rgb(unsigned(Uniform(0, 255)), unsigned(Uniform(0, 255)),
                           unsigned(Uniform(0, 255)));
    };
  }

  // Sends one random event and says what it was.
  std::string Step() {
    // The limits below are running totals in percent: 22 presses, 22 releases, 14 strokes, 3 Esc,
    // then 7, 4 and 6 for typing into fa1, e1 and ed, 12 switches, 7 buttons and 3 repaints.
    const int kind = Uniform(0, 99);
    // Presses and releases are drawn separately, so the window also gets a press without a release
    // and the other way round.
    if (kind < 22) return Mouse(true, AnyPoint());
    if (kind < 44) return Mouse(false, AnyPoint());
    if (kind < 58) {
      // A stroke between two board nodes, most likely to land in the bands.
      const QPoint from = NearNode(), to = Chance(0.5) ? from : NearNode();
      return Mouse(true, from) + "; " + Mouse(false, to);
    }
    if (kind < 61) {
      QTest::keyClick(Edit(Pick(kEdits)), Qt::Key_Escape);
      return "Esc";
    }
    if (kind < 68) return Type("fa1", Chance(0.7) ? Number() : RandomText(4));
    if (kind < 72) return Type("e1", SaneAccuracy());
    if (kind < 78) return Type("ed", Chance(0.8) ? Digits(2) : RandomText(3));
    if (kind < 90) {
      const char* name = Pick(kSwitches);
      auto* button = FindControl<QAbstractButton>(frm_, name);
      // Qt's check boxes and radio buttons react on their indicator and label, not on empty space
      // to the right, so the click goes near the left edge rather than the centre.
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
      return std::string("click ") + name;
    }
    if (kind < 97) {
      const char* name = Pick(kButtons);
      auto* button = FindControl<QAbstractButton>(frm_, name);
      QTest::mouseClick(button, Qt::LeftButton);
      return std::string("click ") + name;
    }
    frm_.repaint();
    return "repaint";
  }

 private:
  static constexpr const char* kEdits[] = {"fa1", "e1", "ed"};

  QLineEdit* Edit(const char* name) { return FindControl<QLineEdit>(frm_, name); }

  QPoint AnyPoint() { return {Uniform(-20, 680), Uniform(-20, 460)}; }
  // Nodes lie 30 pixels apart, with rows counted upwards from y = 400: column 3, row 2 is (110,
  // 340). The jitter of 16 is just over half the step, so a point can land nearer to the next
  // node.
  QPoint NearNode() {
    return {20 + 30 * Uniform(0, 21) + Uniform(-16, 16),
            400 - 30 * Uniform(0, 11) + Uniform(-16, 16)};
  }

  std::string Mouse(bool press, QPoint at) {
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton, Qt::BackButton};
    const Qt::MouseButton button = Pick(buttons);
    Qt::KeyboardModifiers modifiers;
    if (Chance(0.3)) modifiers |= Qt::ControlModifier;
    if (Chance(0.15)) modifiers |= Qt::ShiftModifier;
    if (Chance(0.15)) modifiers |= Qt::AltModifier;
    if (press) {
      QTest::mousePress(&frm_, button, modifiers, at);
    } else {
      QTest::mouseRelease(&frm_, button, modifiers, at);
    }
    return QString("%1 %2 mods %3 at %4,%5")
        .arg(press ? "press" : "release")
        .arg(int(button))
        .arg(int(modifiers))
        .arg(at.x())
        .arg(at.y())
        .toStdString();
  }

  std::string RandomText(int max_length) {
    const char sep = platform::DecimalSeparator();
    const char alphabet[] = {'0', '1', '2', '3', '5', '7', '9', sep, ',',
                             '.', '-', '+', 'e', 'E', ' ', 'a', 'x'};
    std::string text;
    const int length = Uniform(0, max_length);
    for (int i = 0; i < length; ++i) text += Pick(alphabet);
    return text;
  }
  // A bus potential as a student would type it, now and then with a sign or an exponent.
  std::string Number() {
    // One to three digits, with a sign in one case of ten, a decimal part in three of ten and an
    // exponent in one of twenty. An exponent such as e99 goes past Single.
    std::string text = Chance(0.1) ? "-" : "";
    text += Digits(3);
    if (Chance(0.3)) text += platform::DecimalSeparator() + Digits(2);
    if (Chance(0.05)) text += "e" + Digits(2);
    return text;
  }
  std::string Digits(int max_length) {
    std::string text;
    const int length = Uniform(1, max_length);
    for (int i = 0; i < length; ++i) text += char('0' + Uniform(0, 9));
    return text;
  }
  // Mostly an accuracy that settles soon, now and then anything at all.
  std::string SaneAccuracy() {
    if (Chance(0.1)) return RandomText(4);
    const char sep = platform::DecimalSeparator();
    const std::string sane[] = {std::string("0") + sep + "01", std::string("0") + sep + "1", "1",
                                std::string("0") + sep + "001", "2"};
    return Pick(sane);
  }

  // Types as a student does: sometimes over the whole text, sometimes after it, with a backspace
  // now and then.
  std::string Type(const char* name, const std::string& text) {
    QLineEdit* edit = Edit(name);
    edit->setFocus();
    std::string how = "type";
    // Six in ten replace everything; of the rest, three in ten take off the last character first,
    // which makes 12 and 28 in a hundred.
    if (Chance(0.6)) {
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Backspace);
      how = "retype";
    } else {
      edit->end(false);
      if (Chance(0.3)) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        how = "backspace, type";
      }
    }
    QTest::keyClicks(edit, QString::fromStdString(text));
    // Reports what the box holds afterwards too, since it may not have taken every key.
    return how + " '" + text + "' into " + name + " -> '" + edit->text().toStdString() + "'";
  }

  std::mt19937 rng_;
  ScriptedDialogs& dialogs_;
  Tfrm& frm_;
};

// What must hold after any event; an empty text when it does.
std::string Unsound(const field::State& s) {
  const field::Grid* grids[] = {&s.Potential, &s.PrevPotential, &s.FixedPotential};
  const char* names[] = {"Potential", "PrevPotential", "FixedPotential"};
  for (int g = 0; g < 3; ++g) {
    const field::Grid& grid = *grids[g];
    // Border cells are compared exactly with zero. NaN is unequal to zero as well, so it is caught
    // here too.
    for (int c = 0; c <= field::kColumns; ++c) {
      for (int r : {0, field::kRows + 1}) {
        if (grid[r][c] != 0)
          return QString("%1[%2][%3] = %4")
              .arg(names[g])
              .arg(r)
              .arg(c)
              .arg(grid[r][c])
              .toStdString();
      }
    }
    for (int r = 0; r <= field::kRows + 1; ++r) {
      if (grid[r][0] != 0)
        return QString("%1[%2][0] = %3").arg(names[g]).arg(r).arg(grid[r][0]).toStdString();
    }
    for (int r = 1; r <= field::kRows; ++r) {
      for (int c = 1; c <= field::kColumns; ++c) {
        const float v = grid[r][c];
        // Inside, any finite value will do; infinities and NaN, the marks of an overflow, will
        // not.
        if (!std::isfinite(v))
          return QString("%1[%2][%3] = %4").arg(names[g]).arg(r).arg(c).arg(v).toStdString();
      }
    }
  }
  return {};
}

}  // namespace

class RandomUseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }

  void GridsStaySoundUnderRandomUse_data() {
    QTest::addColumn<unsigned>("seed");
    // Seed 3 is the only one here divisible by three, so its row runs with a point and the other
    // four with a comma.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
      QTest::newRow(QByteArray::number(seed).constData()) << seed;
    }
  }
  void GridsStaySoundUnderRandomUse() {
    QFETCH(unsigned, seed);
    // Both separators: the defaults must follow the one in force.
    const fieldlab::testing::SeparatorScope separator(seed % 3 == 0 ? '.' : ',');
    QTemporaryDir folder;  // the report file goes here
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());

    // Declared before the window, which is given a pointer to it, so that it is destroyed later.
    ScriptedDialogs dialogs;
    auto frm = std::make_unique<Tfrm>(&dialogs);
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    RandomUse use(seed, dialogs, *frm);
    use.ScriptDialogs();

    QElapsedTimer timer;
    timer.start();
    std::deque<std::string> recent;
    QString failure;
    for (int i = 0; i < kEventsPerSeed && failure.isEmpty(); ++i) {
      QElapsedTimer event_timer;
      event_timer.start();
      recent.push_back(use.Step());
      // Lets posted events and pending repaints run before the state is judged.
      QCoreApplication::processEvents();
      // The latest step is already in the list, so the failing one ends the report.
      if (recent.size() > 8) recent.pop_front();
      std::string unsound = Unsound(frm->State());
      // A window that stays busy this long has, for the student, hung.
      if (unsound.empty() && event_timer.elapsed() > kHangMs) {
        unsound = "busy for " + std::to_string(event_timer.elapsed()) + " ms";
      }
      if (!unsound.empty()) {
        failure = QString("seed %1, event %2: %3; last events:")
                      .arg(seed)
                      .arg(i)
                      .arg(QString::fromStdString(unsound));
        for (const std::string& event : recent) failure += "\n  " + QString::fromStdString(event);
      }
    }
    qInfo("seed %u: %d events in %lld ms, %zu dialog calls, %zu error boxes", seed, kEventsPerSeed,
          static_cast<long long>(timer.elapsed()), dialogs.calls.size(),
          dialogs.OfKind(DialogCall::Kind::Error).size());
    // QFAIL returns from the function at once, so the window and the directory are dealt with
    // before it. The directory is left before folder's destructor removes it.
    frm.reset();
    QDir::setCurrent(previous);
    if (!failure.isEmpty()) QFAIL(qPrintable(failure));
  }
};

QTEST_MAIN(RandomUseTest)
#include "random_use_test.moc"
