// SPDX-License-Identifier: MIT
// The main window on a screen of 1280 x 1024 pixels, run once at 1:1 and once at scale 2: the
// board at the screen's density in the same logical geometry, and every control within reach.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "platform/numbers.h"
#include "scripted_layout_dialogs.h"
#include "session/window_controls.h"
#include "window/author_window.h"
#include "window/measurements_window.h"
#include "window/window_placement.h"
#include "window_fixture.h"

using fieldlab::app::ScrollingFrameSize;
using fieldlab::app::ShowMainWindow;
using fieldlab::session::kWindowControls;
using fieldlab::testing::WindowFixture;
namespace platform = fieldlab::platform;

class ScaledWindowTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  static int Ratio() {
    return static_cast<int>(QGuiApplication::primaryScreen()->devicePixelRatio());
  }

 private slots:
  void initTestCase() {
    platform::SetDecimalSeparator(',');
    QCOMPARE(QGuiApplication::primaryScreen()->size() * Ratio(), QSize(1280, 1024));
  }
  void init() { QVERIFY(OpenNewWindow()); }
  void cleanup() { frm_.reset(); }

  void TheSurfaceHasTheScreensDensity() {
    QCOMPARE(frm_->Surface().DevicePixelRatio(), Ratio());
    QCOMPARE(frm_->Surface().Size(), frm_->size());
    QCOMPARE(frm_->Surface().Image().size(), frm_->size() * Ratio());
    QCOMPARE(frm_->Surface().Image().devicePixelRatio(), qreal(Ratio()));
  }

  // What the window shows of the board is the surface, device pixel for device pixel.
  void TheWindowShowsTheSurfaceAsDrawn() {
    const QImage shown = frm_->grab().toImage();
    QCOMPARE(shown.size(), frm_->size() * Ratio());
    const QRect band(0, 100 * Ratio(), frm_->width() * Ratio(), 300 * Ratio());
    QImage window = shown.copy(band).convertToFormat(QImage::Format_RGB32);
    QImage surface = frm_->Surface().Image().copy(band);
    // The command buttons stand on the band, right of the upper arm: under them is their panel.
    const QRect panel = Control("CommandColumn")->geometry();
    const QRect covered(panel.x() * Ratio(), panel.y() * Ratio() - band.y(),
                        panel.width() * Ratio(), panel.height() * Ratio());
    for (QImage* image : {&window, &surface}) {
      image->setDevicePixelRatio(1);
      QPainter(image).fillRect(covered, Qt::black);
    }
    QCOMPARE(window, surface);
  }

  // In its frame too, the title names the layout file and closing asks about unsaved changes.
  void TheFrameCarriesTheLayoutTitleAndTheCloseQuestion() {
    fieldlab::testing::ScriptedLayoutDialogs files;
    frm_ = std::make_unique<fieldlab::app::Tfrm>(&dialogs_);
    frm_->SetLayoutDialogs(&files);
    const std::unique_ptr<QScrollArea> frame = ShowMainWindow(*frm_);
    QCOMPARE(bool(frame), Ratio() == 2);
    QWidget* top = frame ? static_cast<QWidget*>(frame.get()) : frm_.get();
    QVERIFY(QTest::qWaitForWindowExposed(top));
    QTemporaryDir folder;
    files.save_names = {folder.filePath("s.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    QVERIFY(top->windowTitle().startsWith("s.fieldlab[*] — "));
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    QVERIFY(top->isWindowModified());
    files.save_changes = {fieldlab::app::LayoutDialogs::SaveChanges::Cancel};
    QVERIFY(!top->close());
    QCOMPARE(files.asked.filter("changes").size(), 1);
    files.save_changes = {fieldlab::app::LayoutDialogs::SaveChanges::Discard};
    QVERIFY(top->close());
  }

  // The author window on its own where it fits; on the small scaled screen in a frame that fits
  // it and scrolls, so every text can be read and the close box is on the screen.
  void TheAuthorWindowFitsTheScreen() {
    fieldlab::app::Tfrm2 author;
    for (int round = 0; round < 2; ++round) {
      author.ShowFromButton();
      QWidget* shown = author.window();
      QVERIFY(QTest::qWaitForWindowExposed(shown));
      QVERIFY(shown->screen()->availableGeometry().contains(shown->geometry()));
      auto* frame = qobject_cast<QScrollArea*>(shown);
      QCOMPARE(bool(frame), Ratio() == 2);
      if (frame) {
        QCOMPARE(frame->widget(), &author);
        QVERIFY(author.width() >= 790 &&
                author.height() >= fieldlab::app::Tfrm2::kContentSize.height());
        QVERIFY(frame->horizontalScrollBar()->maximum() > 0);
        QVERIFY(frame->verticalScrollBar()->maximum() > 0);
      } else {
        QCOMPARE(author.size(), QSize(790, 116));
      }
      // Closed, it hides; the button shows it again.
      shown->close();
      QVERIFY(!author.isVisible());
    }
  }

  void TheMeasurementsWindowFitsTheScreen() {
    frm_->ShowMeasurementsWindow();
    QWidget* table = frm_->Measurements();
    QVERIFY(QTest::qWaitForWindowExposed(table));
    QVERIFY(table->screen()->availableGeometry().contains(table->frameGeometry()));
  }

  void ControlsKeepTheirPlaces() {
    for (const auto& entry : kWindowControls) {
      QCOMPARE(Control(entry.name)->geometry(),
               QRect(entry.left, entry.top, entry.width, entry.height));
    }
  }

  // The mouse works in the picture's own pixels: a stroke between nodes (5, 8) and (5, 9) shows
  // where they are drawn.
  void AStrokeLandsOnItsNodes() {
    dialogs_.inputs.push_back("3");
    Stroke({260, 250}, {290, 250});
    QCOMPARE(Fixed(5, 8), 3.0f);
    QCOMPARE(Fixed(5, 9), 3.0f);
    QCOMPARE(Pixel(275 * Ratio(), 250 * Ratio()), 0xFFFF0000);
    QCOMPARE(Pixel(275 * Ratio(), 254 * Ratio()), Pixel(275 * Ratio(), 260 * Ratio()));
  }

  // At 1:1 the window opens on its own, as designed; scaled, it does not fit the 640 x 512 the
  // screen has left and opens in a frame on the screen that scrolls to every control.
  void EveryControlCanBeReached() {
    frm_ = std::make_unique<fieldlab::app::Tfrm>(&dialogs_);
    const std::unique_ptr<QScrollArea> frame = ShowMainWindow(*frm_);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (Ratio() == 1) {
      QVERIFY(!frame);
      QVERIFY(frm_->isWindow());
      QCOMPARE(frm_->pos(), QPoint(84, 122));
      QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
      return;
    }
    QVERIFY(frame);
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QCOMPARE(frm_->window(), frame.get());
    QCOMPARE(frame->windowTitle(), frm_->windowTitle());
    QVERIFY2(screen.contains(frame->frameGeometry()), "the frame lies on the screen");
    QCOMPARE(frm_->size(), QSize(643, 439));
    for (const auto& entry : kWindowControls) {
      QWidget* control = Control(entry.name);
      frame->ensureWidgetVisible(control, 0, 0);
      QCoreApplication::processEvents();
      const QRect on_screen(control->mapToGlobal(QPoint(0, 0)), control->size());
      const QRect shown(frame->viewport()->mapToGlobal(QPoint(0, 0)), frame->viewport()->size());
      QVERIFY2(shown.contains(on_screen) && screen.contains(on_screen), entry.name);
    }
    // Scrolled, the board still takes its strokes where it is drawn.
    frame->ensureWidgetVisible(Control("ccs"), 0, 0);
    dialogs_.inputs.push_back("3");
    Stroke({260, 250}, {290, 250});
    QCOMPARE(Fixed(5, 8), 3.0f);
  }

  void TheFrameShowsWhatFitsWithTheBarsItNeeds_data() {
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("size");
    QTest::newRow("too narrow") << QSize(632, 485) << QSize(632, 455);
    QTest::newRow("too low") << QSize(700, 400) << QSize(659, 400);
    QTest::newRow("narrow, and low once the bar is in") << QSize(632, 450) << QSize(632, 450);
    QTest::newRow("too small both ways") << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("room enough") << QSize(800, 600) << QSize(643, 439);
  }
  void TheFrameShowsWhatFitsWithTheBarsItNeeds() {
    QFETCH(QSize, room);
    QFETCH(QSize, size);
    QCOMPARE(ScrollingFrameSize(QSize(643, 439), room, 16), size);
  }
};

QTEST_MAIN(ScaledWindowTest)
#include "scaled_window_test.moc"
