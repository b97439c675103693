// SPDX-License-Identifier: MIT
#include "window/paint_protocol.h"

#include <QTest>

using fieldlab::app::PaintProtocol;

// Checks which paints run the redraw and which leave it out. Each test drives a fresh
// PaintProtocol by hand with no application object, so the order of its calls alone decides the
// answers.
class PaintProtocolTest : public QObject {
  Q_OBJECT

 private slots:
  void PaintsRunTheRedrawExceptWhileASurfaceIsShown() {
    PaintProtocol protocol;
    QVERIFY(protocol.PaintRunsRedraw());
    {
      const PaintProtocol::ShowingSurface showing(protocol);
      QVERIFY(!protocol.PaintRunsRedraw());
    }
    QVERIFY(protocol.PaintRunsRedraw());
  }

  // TakeExposed() hands out the request but does not end the showing: Exposed() stays false until
  // ExposesHandled().
  void AShowingAsksForOneWholeRedrawHoweverManyExposesReportIt() {
    PaintProtocol protocol;
    QVERIFY(!protocol.TakeExposed());
    QVERIFY(protocol.Exposed());
    QVERIFY(!protocol.Exposed());
    QVERIFY(protocol.TakeExposed());
    QVERIFY(!protocol.TakeExposed());
    QVERIFY(!protocol.Exposed());  // the same showing
    protocol.ExposesHandled();
    QVERIFY(protocol.Exposed());
    QVERIFY(protocol.TakeExposed());
  }

  void AControlsOwnRepaintShowsTheSurfaceOnce() {
    PaintProtocol protocol;
    protocol.ControlRepainting();
    QVERIFY(!protocol.PaintRunsRedraw(true));
    QVERIFY(protocol.PaintRunsRedraw(true));  // the next paint is the system's again
    protocol.ControlRepainting();
    // This paint uses up the mark ControlRepainting() left, so the next one redraws even with
    // true.
    QVERIFY(protocol.PaintRunsRedraw(false));  // a paint beyond the control redraws
    QVERIFY(protocol.PaintRunsRedraw(true));
  }
};

QTEST_APPLESS_MAIN(PaintProtocolTest)
#include "paint_protocol_test.moc"
