// The Qt canvas at the screen's pixel density: at 1:1 the picture is the one the board has always
// had, pixel for pixel.
#include <QCryptographicHash>
#include <QImage>
#include <QtTest>

#include "app/qt_canvas.h"
#include "field/controls.h"
#include "field/domain.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"

using fieldlab::app::QtCanvas;
namespace field = fieldlab::field;
namespace picture = fieldlab::picture;
namespace platform = fieldlab::platform;

namespace {

constexpr QSize kClient(643, 439);

// A full redraw with every overlay on, over electrodes that give wide strokes, a diagonal and a
// dot. Only plain colours are drawn, so that no desktop palette shows in the pixels.
void DrawEverything(QtCanvas& canvas, bool straight) {
  platform::SetDecimalSeparator(',');
  field::State state;
  field::ResetFixedNodes(state, "18");
  state.FixedPotential[5][3] = state.FixedPotential[6][4] = 9.0f;
  state.FixedPotential[5][10] = state.FixedPotential[5][11] = 4.0f;
  state.FixedPotential[8][8] = 12.0f;
  picture::Colours colours;
  picture::SetStartColors(colours);
  colours.BackgroundColor = platform::Rgb(240, 240, 240);
  colours.GridTextColor = platform::clBlack;
  field::Controls controls = field::DefaultControls();
  controls.cct = controls.cc1 = controls.ccn = controls.ccs = controls.ccm = controls.cc = true;
  controls.rb1 = straight;
  canvas.Fill(QRegion(QRect(QPoint(0, 0), kClient)), platform::clWhite);
  picture::Redraw(state, colours, controls, canvas);
  canvas.Flush();
}

QByteArray Checksum(const QImage& image) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (int y = 0; y < image.height(); ++y) {
    hash.addData(
        QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
  }
  return hash.result().toHex();
}

}  // namespace

class CanvasDensityTest : public QObject {
  Q_OBJECT

 private slots:
  // Recorded from the canvas as it drew before it knew of denser screens (with the faces of
  // fonts-liberation).
  void OneToOneIsThePictureAsBefore_data() {
    QTest::addColumn<bool>("straight");
    QTest::addColumn<QByteArray>("checksum");
    QTest::newRow("straight lines")
        << true << QByteArray("202c868d0f6eb31c37dbdb1d5b3b88204318f1017d02cc09837a66479ea5c6f7");
    QTest::newRow("smoothed lines")
        << false << QByteArray("58fbb1e78c7d3ee53ac19e7bb9baf2dcc597eaddc575fc33dacfccc1d0b3406b");
  }
  void OneToOneIsThePictureAsBefore() {
    QFETCH(bool, straight);
    QFETCH(QByteArray, checksum);
    QtCanvas canvas(kClient);
    DrawEverything(canvas, straight);
    QCOMPARE(canvas.Image().size(), kClient);
    QCOMPARE(Checksum(canvas.Image()), checksum);
  }
};

QTEST_MAIN(CanvasDensityTest)
#include "canvas_density_test.moc"
