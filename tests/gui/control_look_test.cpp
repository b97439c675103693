// SPDX-License-Identifier: MIT
// How the window's controls look where their rectangles overlap: every control's caption, box
// and focus frame shows whole, with nothing a later control draws opaquely over it (what it
// draws translucently, such as a focus highlight, lets it show through).
#include <QApplication>
#include <QImage>
#include <QtTest>
#include <vector>

#include "platform/numbers.h"
#include "session/window_controls.h"
#include "window_fixture.h"

using fieldlab::testing::WindowFixture;
namespace app = fieldlab::app;
namespace session = fieldlab::session;
namespace platform = fieldlab::platform;

class ControlLookTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() {
    platform::SetDecimalSeparator(',');
    QApplication::setCursorFlashTime(0);  // a caret that does not blink between two pictures
  }
  void init() {
    QVERIFY(OpenNewWindow());
    frm_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm_.get()));
    frm_->setAttribute(Qt::WA_KeyboardFocusChange);  // focus frames show, as after a Tab
  }
  void cleanup() { frm_.reset(); }

  void EveryControlShowsWholeWithTheFocusOnAny_data() {
    QTest::addColumn<QString>("focused");
    for (const session::ControlEntry& entry : session::kWindowControls) {
      if (entry.tab_order > 0) QTest::newRow(entry.name) << QString(entry.name);
    }
  }
  void EveryControlShowsWholeWithTheFocusOnAny() {
    QFETCH(QString, focused);
    Control(focused.toUtf8().constData())->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage window = frm_->grab().toImage();
    std::vector<QWidget*> controls;
    std::vector<QImage> own;  // each control drawn alone on nothing
    for (const session::ControlEntry& entry : session::kWindowControls) {
      QWidget* control = Control(entry.name);
      QImage alone(control->size(), QImage::Format_ARGB32_Premultiplied);
      alone.fill(Qt::transparent);
      control->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
      controls.push_back(control);
      own.push_back(alone);
    }
    auto alpha = [&](std::size_t i, QPoint at) {
      const QPoint inside = at - controls[i]->pos();
      return own[i].rect().contains(inside) ? qAlpha(own[i].pixel(inside)) : 0;
    };
    QStringList faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      // What the control draws, not the fill of its background.
      const QRgb fill = controls[i]->palette().color(controls[i]->backgroundRole()).rgba();
      int hidden = 0;
      for (int y = 0; y < own[i].height(); ++y) {
        for (int x = 0; x < own[i].width(); ++x) {
          const QPoint at = controls[i]->pos() + QPoint(x, y);
          if (alpha(i, at) == 0 || own[i].pixel(x, y) == fill) continue;
          // The nearest later control that draws here: what it draws opaquely hides this pixel,
          // what it draws translucently lets it show through.
          std::size_t top = i + 1;
          while (top < controls.size() && alpha(top, at) == 0) ++top;
          if (top < controls.size()) {
            hidden += alpha(top, at) == 255;
          } else {
            hidden += alpha(i, at) == 255 && window.pixel(at) != own[i].pixel(x, y);
          }
        }
      }
      if (hidden > 0)
        faults << QString("%1: %2 pixels hidden").arg(controls[i]->objectName()).arg(hidden);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
  }
};

QTEST_MAIN(ControlLookTest)
#include "control_look_test.moc"
