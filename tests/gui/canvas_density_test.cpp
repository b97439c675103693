// SPDX-License-Identifier: MIT
// The Qt canvas at the screen's pixel density: at 1:1 the picture is the one the board has always
// had, pixel for pixel; at a higher density each picture pixel is a block of device pixels, lines
// follow the same rules in device pixels and texts are rendered at the device size.
#include <QCryptographicHash>
#include <QImage>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "field/controls.h"
#include "field/domain.h"
#include "picture/board.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"
#include "toolkit/qt_canvas.h"

using fieldlab::app::QtCanvas;
using fieldlab::app::ResolveColor;
namespace field = fieldlab::field;
namespace picture = fieldlab::picture;
namespace platform = fieldlab::platform;

namespace {

constexpr QSize kClient(643, 439);
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// A full redraw with every overlay on, over electrodes that give wide strokes, a diagonal and a
// dot. Only plain colours are drawn, so that no desktop palette shows in the pixels.
void DrawEverything(QtCanvas& canvas, bool straight) {
  platform::SetDecimalSeparator(',');
  field::State state;
  field::ResetFixedNodes(state, "18");
  state.FixedPotential[5][3] = state.FixedPotential[6][4] = 9.0f;
  state.FixedPotential[5][10] = state.FixedPotential[5][11] = 4.0f;
  state.FixedPotential[8][8] = 12.0f;
  field::Colours colours;
  field::SetStartColors(colours);
  colours.BackgroundColor = platform::Rgb(240, 240, 240);
  colours.GridTextColor = platform::clBlack;
  field::Controls controls = field::DefaultControls();
  controls.point_numbers = controls.node_values = controls.guides = controls.force_lines =
      controls.graph_paper = controls.equipotentials = true;
  controls.straight_lines = straight;
  canvas.Fill(QRegion(QRect(QPoint(0, 0), kClient)), platform::clWhite);
  picture::Redraw(state, colours, controls, canvas);
  canvas.Flush();
}

// Each pixel of the 1:1 picture as a block of ratio x ratio device pixels.
QImage Blocks(const QImage& image, int ratio) {
  QImage blocks(image.size() * ratio, QImage::Format_RGB32);
  for (int y = 0; y < blocks.height(); ++y) {
    for (int x = 0; x < blocks.width(); ++x) {
      blocks.setPixel(x, y, image.pixel(x / ratio, y / ratio));
    }
  }
  blocks.setDevicePixelRatio(ratio);
  return blocks;
}

// A canvas of 40 x 30 picture pixels painted white, at a density.
struct WhiteCanvas {
  QtCanvas canvas;
  explicit WhiteCanvas(int ratio) : canvas(QSize(40, 30), ratio) {
    canvas.Fill(QRegion(0, 0, 40, 30), platform::clWhite);
  }
};

struct Line {
  QPoint from;
  QPoint to;
  int width = 1;
};

void DrawLine(QtCanvas& canvas, const Line& line) {
  canvas.SetPenColor(platform::clRed);
  canvas.SetPenWidth(line.width);
  canvas.MoveTo(line.from.x(), line.from.y());
  canvas.LineTo(line.to.x(), line.to.y());
}

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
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

Q_DECLARE_METATYPE(Line)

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

  // Recorded from the canvas as it drew through QPainter, before the rasteriser was the program's
  // own (with the faces of fonts-liberation).
  void EachDensityIsThePictureAsBefore_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("straight");
    QTest::addColumn<QByteArray>("checksum");
    const char* const checksums[][2] = {
        {"d3ad70784dd12c56daf502d21ca613eaed23e5766425ee2a5035ce22e2bd5c6c",
         "9802b876193c04b71388e8259de1ad6cb81eef710e4bf66247240c958519f0bc"},
        {"8eb322cefe3794d7f341c5102e0b15278054d0d8426c1941639b7b409d64c3e6",
         "b4389f0dbfba7931b63c2183f08221b07ab48b4e33c5edd7ef6f5dde0a355310"},
        {"bf052d589635e31dd4756c06a2ceb8b31e88e4d315e2601641d26631a5b01eed",
         "09da5c06db5cb1633f45d2d5f6695aafa12046d3cf5cd1332ea18480f6fb9a9f"},
    };
    for (int ratio = 2; ratio <= 4; ++ratio) {
      for (int smoothed = 0; smoothed <= 1; ++smoothed) {
        QTest::addRow("%s lines at %d", smoothed ? "smoothed" : "straight", ratio)
            << ratio << !smoothed << QByteArray(checksums[ratio - 2][smoothed]);
      }
    }
  }
  void EachDensityIsThePictureAsBefore() {
    QFETCH(int, ratio);
    QFETCH(bool, straight);
    QFETCH(QByteArray, checksum);
    QtCanvas canvas(kClient, ratio);
    DrawEverything(canvas, straight);
    QCOMPARE(canvas.Image().size(), kClient * ratio);
    QCOMPARE(Checksum(canvas.Image()), checksum);
  }

  void TheImageCarriesTheDensity_data() {
    QTest::addColumn<qreal>("screen");
    QTest::addColumn<int>("ratio");
    QTest::newRow("1") << 1.0 << 1;
    QTest::newRow("a hair above 1") << 1.004 << 1;
    QTest::newRow("1.25") << 1.25 << 2;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2") << 2.0 << 2;
    QTest::newRow("3") << 3.0 << 3;
    QTest::newRow("beyond 4") << 12.0 << 4;
    QTest::newRow("below 1") << 0.5 << 1;
  }
  void TheImageCarriesTheDensity() {
    QFETCH(qreal, screen);
    QFETCH(int, ratio);
    QtCanvas canvas(kClient, screen);
    QCOMPARE(canvas.DevicePixelRatio(), ratio);
    QCOMPARE(canvas.Size(), kClient);
    QCOMPARE(canvas.Image().size(), kClient * ratio);
    QCOMPARE(canvas.Image().devicePixelRatio(), qreal(ratio));
    // Drawing leaves the ratio on the image.
    canvas.SetPenColor(platform::clRed);
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 0);
    QCOMPARE(canvas.Image().devicePixelRatio(), qreal(ratio));
  }

  // Straight lines and rectangles cover exactly the blocks of their 1:1 pixels; diagonal lines
  // walk in device pixels, as thick across as the ratio; wide pens keep their blocks but for the
  // rounding of their ends.
  void LinesFollowTheSameRulesInDevicePixels_data() {
    QTest::addColumn<Line>("line");
    QTest::addColumn<int>("ratio");
    const Line lines[] = {{{2, 2}, {10, 2}},    {{10, 5}, {2, 5}},      {{4, 3}, {4, 12}},
                          {{6, 12}, {6, 3}},    {{12, 2}, {20, 10}},    {{30, 20}, {26, 4}},
                          {{-50, 7}, {35, 29}}, {{5, 14}, {33, 14}, 2}, {{20, 3}, {20, 26}, 4},
                          {{9, 9}, {9, 9}, 4},  {{3, 25}, {30, 22}, 2}};
    for (int ratio : {2, 3}) {
      for (const Line& l : lines) {
        QTest::addRow("%d,%d -> %d,%d width %d at %d", l.from.x(), l.from.y(), l.to.x(), l.to.y(),
                      l.width, ratio)
            << l << ratio;
      }
    }
  }
  void LinesFollowTheSameRulesInDevicePixels() {
    QFETCH(Line, line);
    QFETCH(int, ratio);
    WhiteCanvas one(1), dense(ratio);
    DrawLine(one.canvas, line);
    DrawLine(dense.canvas, line);
    QCOMPARE(dense.canvas.PenPos(), one.canvas.PenPos());
    const QImage blocks = Blocks(one.canvas.Image(), ratio);
    const QImage image = dense.canvas.Image();
    const bool straight = line.from.x() == line.to.x() || line.from.y() == line.to.y();
    if (line.width == 1 && straight) {
      QCOMPARE(image, blocks);
      return;
    }
    if (image.rect().contains(line.from * ratio)) QCOMPARE(image.pixel(line.from * ratio), kRed);
    if (straight) {
      // Wide pens: away from the round ends, the blocks of the 1:1 line.
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QPoint at(x / ratio, y / ratio);
          auto near = [&](QPoint end) { return (at - end).manhattanLength() <= line.width; };
          if (near(line.from) || near(line.to)) continue;
          QVERIFY2(image.pixel(x, y) == blocks.pixel(x, y),
                   qPrintable(QString("device pixel %1,%2").arg(x).arg(y)));
        }
      }
      return;
    }
    // Every device pixel on or next to a block of the 1:1 line.
    const QImage thin = one.canvas.Image();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != kRed) continue;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at(x / ratio + dx, y / ratio + dy);
            near = near || (thin.rect().contains(at) && thin.pixel(at) == kRed);
          }
        }
        QVERIFY2(near, qPrintable(QString("device pixel %1,%2").arg(x).arg(y)));
      }
    }
    if (line.width == 1) {
      // As many device pixels for each block as the line had pixels, the end pixel left out.
      QCOMPARE(Count(image, kRed), Count(blocks, kRed));
      // The whole block of the end pixel.
      for (int y = 0; y < ratio; ++y) {
        for (int x = 0; x < ratio; ++x) {
          const QPoint at = line.to * ratio + QPoint(x, y);
          if (image.rect().contains(at)) QCOMPARE(image.pixel(at), kWhite);
        }
      }
    }
  }

  // A line running off the canvas shows the device pixels it has on a canvas big enough to hold
  // it whole.
  void LinesRunningOffTheCanvasKeepTheirPixels() {
    constexpr int kShift = 80;
    std::uint32_t seed = 4711;
    auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>(seed >> 8) % (2 * range + 1) - range;
    };
    for (int i = 0; i < 300; ++i) {
      const QPoint from(next(70) + 20, next(70) + 15), to(next(70) + 20, next(70) + 15);
      WhiteCanvas small(2);
      QtCanvas big(QSize(200, 200), 2);
      big.Fill(QRegion(0, 0, 200, 200), platform::clWhite);
      DrawLine(small.canvas, {from, to});
      DrawLine(big, {from + QPoint(kShift, kShift), to + QPoint(kShift, kShift)});
      const QImage crop = big.Image().copy(QRect(QPoint(kShift, kShift) * 2, QSize(80, 60)));
      QVERIFY2(
          small.canvas.Image() == crop,
          qPrintable(
              QString("line %1,%2 -> %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())));
    }
  }

  void RectanglesCoverTheBlocksOfTheirBox() {
    for (int ratio : {2, 3}) {
      WhiteCanvas one(1), dense(ratio);
      for (WhiteCanvas* c : {&one, &dense}) {
        c->canvas.SetPenColor(platform::clRed);
        c->canvas.SetBrushColor(platform::clBlue);
        c->canvas.Rectangle(2, 3, 12, 9);
        c->canvas.Rectangle(30, 25, 20, 12);
      }
      QCOMPARE(dense.canvas.Image(), Blocks(one.canvas.Image(), ratio));
    }
  }

  // The board alone: band, grid and frame lie on the blocks of the 1:1 board; only the round
  // ends of the frame's wide lines differ, by a device pixel at the corners.
  void TheBoardLiesOnTheBlocksOfTheOneToOneBoard() {
    QtCanvas one(kClient), dense(kClient, 2);
    for (QtCanvas* c : {&one, &dense}) {
      field::State state;
      field::ResetFixedNodes(state, "18");
      field::Colours colours;
      field::SetStartColors(colours);
      colours.BackgroundColor = platform::Rgb(240, 240, 240);
      c->Fill(QRegion(QRect(QPoint(0, 0), kClient)), platform::clWhite);
      picture::DrawBoard(state, colours, *c);
    }
    const QImage blocks = Blocks(one.Image(), 2);
    const QImage image = dense.Image();
    // The ends of the frame's lines.
    const QPoint ends[] = {{50, 280},  {200, 280}, {470, 280}, {620, 280}, {50, 190},  {200, 190},
                           {470, 190}, {620, 190}, {200, 370}, {470, 370}, {200, 100}, {470, 100}};
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == blocks.pixel(x, y)) continue;
        const QPoint at(x / 2, y / 2);
        QVERIFY2(std::any_of(std::begin(ends), std::end(ends),
                             [&](QPoint end) { return (at - end).manhattanLength() <= 2; }),
                 qPrintable(QString("device pixel %1,%2").arg(x).arg(y)));
      }
    }
  }

  // Texts keep their cells of 1:1 and are rendered at the device size: glyphs are not blocks.
  void TextKeepsItsCellAndIsRenderedAtTheDeviceSize() {
    WhiteCanvas one(1), dense(2);
    for (WhiteCanvas* c : {&one, &dense}) {
      c->canvas.SetBrushColor(platform::clBlue);
      c->canvas.SetFontColor(platform::clRed);
      c->canvas.SetFontName("Arial");
      c->canvas.SetFontSize(7);
      c->canvas.TextOut(3, 4, "42,5");
    }
    QCOMPARE(dense.canvas.PenPos(), one.canvas.PenPos());
    const QImage blocks = Blocks(one.canvas.Image(), 2);
    const QImage image = dense.canvas.Image();
    // The cell is whole and nothing but the cell is painted.
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const bool in_cell = blocks.pixel(x, y) != kWhite;
        QVERIFY2((image.pixel(x, y) != kWhite) == in_cell,
                 qPrintable(QString("device pixel %1,%2").arg(x).arg(y)));
      }
    }
    QVERIFY(Count(image, kRed) > 0);
    int split_blocks = 0;
    for (int y = 0; y < image.height(); y += 2) {
      for (int x = 0; x < image.width(); x += 2) {
        const QRgb c = image.pixel(x, y);
        split_blocks += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                        image.pixel(x + 1, y + 1) != c;
      }
    }
    QVERIFY2(split_blocks > 0, "glyph edges run through the blocks");
  }

  // A repaint clips the redraw to its region; with the whole window as the region the picture is
  // the one drawn without a clip, at any density.
  void AClipOfTheWholeWindowChangesNothing_data() {
    QTest::addColumn<int>("ratio");
    QTest::newRow("1:1") << 1;
    QTest::newRow("2") << 2;
  }
  void AClipOfTheWholeWindowChangesNothing() {
    QFETCH(int, ratio);
    QtCanvas plain(kClient, ratio), clipped(kClient, ratio);
    clipped.SetClip(QRegion(QRect(QPoint(0, 0), kClient)));
    DrawEverything(plain, false);
    DrawEverything(clipped, false);
    clipped.SetClip(std::nullopt);
    QCOMPARE(clipped.Image(), plain.Image());
  }

  void ClipAndFillWorkInPicturePixels() {
    WhiteCanvas c(2);
    c.canvas.SetClip(QRegion(0, 10, 5, 5));
    c.canvas.SetPenColor(platform::clRed);
    c.canvas.MoveTo(0, 12);
    c.canvas.LineTo(20, 12);
    c.canvas.Fill(QRegion(3, 0, 4, 30), platform::clBlue);
    c.canvas.SetClip(std::nullopt);
    const QImage image = c.canvas.Image();
    QCOMPARE(image.pixel(5, 24), kRed);
    QCOMPARE(image.pixel(5, 25), kRed);
    QCOMPARE(image.pixel(10, 24), kWhite);
    QCOMPARE(image.pixel(5, 26), kWhite);
    QCOMPARE(image.pixel(6, 20), kBlue);
    QCOMPARE(image.pixel(9, 29), kBlue);
    QCOMPARE(image.pixel(6, 19), kWhite);
    QCOMPARE(image.pixel(10, 20), kWhite);
    QCOMPARE(image.pixel(9, 30), kWhite);
  }

  // What was drawn stays when the window grows or moves to a screen of another density.
  void ResizeAndANewDensityKeepWhatWasDrawn() {
    WhiteCanvas c(1);
    DrawLine(c.canvas, {{0, 1}, {10, 1}});
    c.canvas.SetDevicePixelRatio(2);
    QCOMPARE(c.canvas.Image().size(), QSize(80, 60));
    QCOMPARE(c.canvas.Image().pixel(19, 3), kRed);
    QCOMPARE(c.canvas.Image().pixel(20, 3), kWhite);
    c.canvas.Resize(QSize(60, 50));
    QCOMPARE(c.canvas.Size(), QSize(60, 50));
    QCOMPARE(c.canvas.Image().size(), QSize(120, 100));
    QCOMPARE(c.canvas.Image().devicePixelRatio(), 2.0);
    QCOMPARE(c.canvas.Image().pixel(19, 3), kRed);
    QCOMPARE(c.canvas.Image().pixel(70, 70), ResolveColor(platform::clBtnFace).rgb());
  }
};

QTEST_MAIN(CanvasDensityTest)
#include "canvas_density_test.moc"
