// SPDX-License-Identifier: MIT
// The window on a real X server: whatever shows it afresh (a window over the board taken away,
// the window mapped again as on a restore) runs the full redraw once, so a stale picture goes.
// Run by under_xvfb.sh.
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include "field/state.h"
#include "platform/numbers.h"
#include "window_fixture.h"

using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::WindowFixture;
namespace field = fieldlab::field;
namespace platform = fieldlab::platform;

namespace {

constexpr QRgb kRed = 0xFFFF0000;

enum class Expose { Uncovered, MappedAgain };

}  // namespace

Q_DECLARE_METATYPE(Expose)

class ExposeRedrawTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  // Red pixels of the board as the X server shows it, not as the program last drew it.
  int RedOnScreen() const {
    const QPoint origin = frm_->mapToGlobal(QPoint(0, 100));
    const QImage shown =
        frm_->screen()->grabWindow(0, origin.x(), origin.y(), frm_->width(), 300).toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) count += shown.pixel(x, y) == kRed;
    }
    return count;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QFAIL("needs an X server");
    platform::SetDecimalSeparator(',');
  }

  void init() {
    dialogs_ = ScriptedDialogs();
    dialogs_.inputs = {"3"};
    QVERIFY(OpenWindow());
  }
  void cleanup() { frm_.reset(); }

  void TheFirstShowingRedrawsOnce() {
    QTest::qWait(300);
    QCOMPARE(frm_->RedrawCount(), 1);
  }

  void EveryExposeRedrawsTheWholeWindowOnce_data() {
    QTest::addColumn<Expose>("expose");
    QTest::newRow("a window over the board taken away") << Expose::Uncovered;
    QTest::newRow("the window mapped again") << Expose::MappedAgain;
  }
  void EveryExposeRedrawsTheWholeWindowOnce() {
    QFETCH(Expose, expose);
    Stroke({260, 250}, {290, 250});
    QCOMPARE(Fixed(5, 8), 3.0f);
    // A new bus potential frees every node; the board rightly still shows the stroke.
    QTest::keyClick(Control<QLineEdit>("fa1"), Qt::Key_7);
    QCOMPARE(Fixed(5, 8), field::FreeNode);
    QTRY_VERIFY(RedOnScreen() > 0);
    const int redraws = frm_->RedrawCount();

    if (expose == Expose::Uncovered) {
      QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
      cover.setGeometry(QRect(frm_->mapToGlobal(QPoint(150, 150)), QSize(400, 200)));
      cover.show();
      QVERIFY(QTest::qWaitForWindowExposed(&cover));
      QTest::qWait(100);
    } else {
      frm_->hide();
      QTest::qWait(100);
      frm_->show();
    }
    QTRY_VERIFY(frm_->RedrawCount() > redraws);
    QTest::qWait(300);  // time for any further paint to come
    QCOMPARE(frm_->RedrawCount(), redraws + 1);
    QCOMPARE(BoardPixels(kRed), 0);
    QCOMPARE(RedOnScreen(), 0);
  }
};

QTEST_MAIN(ExposeRedrawTest)
#include "expose_redraw_test.moc"
