// SPDX-License-Identifier: MIT
#include "toolkit/qt_canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QtTest>

#include "toolkit/fonts.h"

using fieldlab::app::MakeFont;
using fieldlab::app::QtCanvas;
using fieldlab::app::ResolveColor;
namespace platform = fieldlab::platform;

namespace {

// Draws on a small QtCanvas in memory and reads single pixels back, to pin down exactly which ones
// a call touches. Canvas tests begin on fresh white and draw in pure colours, so a blended pixel
// matches none of these constants. State carries over from call to call: colours, font and clip
// stay set, and MoveTo, LineTo and TextOut move the pen that the next LineTo starts from. The
// tests of point sizes and colour numbers need no canvas.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kBlack = 0xFF000000;

// A canvas of 40 x 30 pixels painted white.
struct WhiteCanvas {
  QtCanvas canvas{QSize(40, 30)};
  WhiteCanvas() { canvas.Fill(QRegion(0, 0, 40, 30), platform::clWhite); }
  // Fetches the image afresh for each reading and lets it go at once, so no held copy makes the
  // canvas move to new pixels.
  QRgb At(int x, int y) { return canvas.Image().pixel(x, y); }
};

}  // namespace

class QtCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void LinesLeaveOutTheirEndPixel_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("right") << QPoint(2, 2) << QPoint(10, 2);
    QTest::newRow("left") << QPoint(10, 5) << QPoint(2, 5);
    QTest::newRow("down") << QPoint(4, 3) << QPoint(4, 12);
    QTest::newRow("up") << QPoint(6, 12) << QPoint(6, 3);
    QTest::newRow("diagonal") << QPoint(12, 2) << QPoint(20, 10);
    QTest::newRow("steep back") << QPoint(30, 20) << QPoint(26, 4);
  }
  void LinesLeaveOutTheirEndPixel() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clRed);
    c.canvas.MoveTo(from.x(), from.y());
    c.canvas.LineTo(to.x(), to.y());
    QCOMPARE(c.canvas.PenPos(), (platform::Point{to.x(), to.y()}));
    QCOMPARE(c.At(from.x(), from.y()), kRed);
    QCOMPARE(c.At(to.x(), to.y()), kWhite);
    // One pixel per step along the major axis, none elsewhere.
    int red = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) red += c.At(x, y) == kRed;
    }
    QCOMPARE(red, std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
  }

  // Lines that run off the canvas show exactly the pixels of the whole line that fall on it,
  // however long they are.
  void LinesRunningOffTheCanvasKeepTheirPixels() {
    // The plain walk, pixel by pixel, the end pixel left out.
    auto walk = [](QPoint from, QPoint to, QImage& image) {
      const int dx = std::abs(to.x() - from.x()), dy = std::abs(to.y() - from.y());
      const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
      const bool x_major = dx >= dy;
      const int major = x_major ? dx : dy, minor = x_major ? dy : dx;
      // Doubled error term, free of fractions. From (0,0) to (4,2) it starts at 2*2-4 = 0 and the
      // walk paints (0,0), (1,0), (2,1) and (3,1). The strict test below keeps the line on its row
      // at a tie.
      int x = from.x(), y = from.y(), err = 2 * minor - major;
      for (int i = 0; i < major; ++i) {
        // Only the painting is skipped off the image; the walk goes on, so the error term is right
        // when the line comes into view.
        if (image.rect().contains(x, y)) image.setPixel(x, y, kRed);
        if (err > 0) {
          (x_major ? y : x) += x_major ? sy : sx;
          err -= 2 * major;
        }
        err += 2 * minor;
        (x_major ? x : y) += x_major ? sx : sy;
      }
    };
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      // The shift leaves at most 24 bits, so the cast cannot turn negative. For a range of 60 the
      // remainder of 121 gives 0 to 120, and the result lies between -60 and 60.
      return static_cast<int>(seed >> 8) % (2 * range + 1) - range;
    };
    for (int i = 0; i < 400; ++i) {
      const int range = i % 2 ? 60 : 3000;
      const QPoint from(next(range) + 20, next(range) + 15), to(next(range) + 20, next(range) + 15);
      WhiteCanvas c;
      c.canvas.SetPenColor(platform::clRed);
      c.canvas.MoveTo(from.x(), from.y());
      c.canvas.LineTo(to.x(), to.y());
      // QImage equality also compares size and format, so the reference has to match the canvas in
      // both.
      QImage expected(40, 30, QImage::Format_RGB32);
      expected.fill(kWhite);
      walk(from, to, expected);
      QVERIFY2(
          c.canvas.Image() == expected,
          qPrintable(
              QString("line %1,%2 -> %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())));
    }
    // A line across half the integer range still crosses the canvas at once.
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clRed);
    // The span is 2^31, one more than a 32-bit int holds, and over a thousand million steps lie
    // left of the canvas, too many to walk one by one.
    c.canvas.MoveTo(-(1 << 30), 10);
    c.canvas.LineTo(1 << 30, 10);
    QCOMPARE(c.At(0, 10), kRed);
    QCOMPARE(c.At(39, 10), kRed);
    QCOMPARE(c.At(39, 11), kWhite);
  }

  // By the pixel count of thin lines, a line of no length would paint nothing; a wide pen still
  // leaves its dot. The four pixels place it around (20,15), reaching less than three to the right
  // and down.
  void WidePenDrawsADotForALineOfNoLength() {
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clRed);
    c.canvas.SetPenWidth(4);
    c.canvas.MoveTo(20, 15);
    c.canvas.LineTo(20, 15);
    QCOMPARE(c.At(20, 15), kRed);
    QCOMPARE(c.At(19, 14), kRed);
    QCOMPARE(c.At(23, 15), kWhite);
    QCOMPARE(c.At(20, 18), kWhite);
  }

  void RectanglesExcludeTheirRightAndBottomEdges_data() {
    QTest::addColumn<QRect>("corners");  // x1, y1, x2, y2 packed as left/top/right/bottom
    QTest::newRow("top left first") << QRect(QPoint(2, 3), QPoint(12, 9));
    // Not a valid QRect, yet it keeps the corners as given: left() is 12 and right() is 2, so
    // putting them in order is up to Rectangle.
    QTest::newRow("bottom right first") << QRect(QPoint(12, 9), QPoint(2, 3));
  }
  void RectanglesExcludeTheirRightAndBottomEdges() {
    QFETCH(QRect, corners);
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clRed);
    c.canvas.SetBrushColor(platform::clBlue);
    c.canvas.Rectangle(corners.left(), corners.top(), corners.right(), corners.bottom());
    // Corners (2,3) and (12,9) cover columns 2 to 11 and rows 3 to 8, with the pen's border on the
    // outermost of them.
    QCOMPARE(c.At(2, 3), kRed);
    QCOMPARE(c.At(11, 3), kRed);
    QCOMPARE(c.At(11, 8), kRed);
    QCOMPARE(c.At(2, 8), kRed);
    QCOMPARE(c.At(6, 6), kBlue);
    QCOMPARE(c.At(12, 5), kWhite);
    QCOMPARE(c.At(6, 9), kWhite);
    QCOMPARE(c.At(1, 5), kWhite);
    QCOMPARE(c.At(6, 2), kWhite);
  }

  void EllipseStaysInsideItsBox() {
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clRed);
    c.canvas.SetBrushColor(platform::clBlue);
    // The box covers columns 10 to 20 and rows 5 to 15. Eleven is odd, so the extremes fall on the
    // single pixels checked, at column 15 and row 10.
    c.canvas.Ellipse(10, 5, 21, 16);
    QCOMPARE(c.At(15, 10), kBlue);
    QCOMPARE(c.At(10, 10), kRed);
    QCOMPARE(c.At(15, 5), kRed);
    QCOMPARE(c.At(20, 10), kRed);
    QCOMPARE(c.At(21, 10), kWhite);
    QCOMPARE(c.At(15, 16), kWhite);
    QCOMPARE(c.At(10, 5), kWhite);
  }

  void TextFillsItsCellAndMovesThePen() {
    WhiteCanvas c;
    c.canvas.SetBrushColor(platform::clBlue);
    c.canvas.SetFontColor(platform::clRed);
    c.canvas.SetFontName("Arial");
    c.canvas.SetFontSize(7);
    c.canvas.MoveTo(0, 0);
    c.canvas.TextOut(3, 4, "42");
    // Measured with the font the canvas should be using, so the expected cell follows whatever
    // face the machine has in place of Arial.
    const QFontMetrics metrics(MakeFont("Arial", 7));
    QCOMPARE(metrics.height() > 0, true);
    const int advance = metrics.horizontalAdvance(QStringLiteral("42"));
    QCOMPARE(c.canvas.PenPos(), (platform::Point{3 + advance, 4}));
    int red = 0;
    for (int y = 4; y < 4 + metrics.height(); ++y) {
      for (int x = 3; x < 3 + advance; ++x) {
        const QRgb pixel = c.At(x, y);
        QVERIFY2(pixel != kWhite, "the whole cell is painted");
        red += pixel == kRed;
      }
    }
    QVERIFY(red > 0);
    QCOMPARE(c.At(3, 4), kBlue);
    QCOMPARE(c.At(3 + advance, 4), kWhite);
    QCOMPARE(c.At(3, 4 + metrics.height()), kWhite);
    QCOMPARE(c.At(2, 4), kWhite);
  }

  void TextLooksTheSameWithAndWithoutAClip() {
    WhiteCanvas plain, clipped;
    // This clip covers the whole canvas and so cuts nothing off; a difference could only come from
    // text being rendered another way under a clip.
    clipped.canvas.SetClip(QRegion(0, 0, 40, 30));
    for (WhiteCanvas* c : {&plain, &clipped}) {
      c->canvas.SetBrushColor(platform::clAqua);
      c->canvas.SetFontColor(platform::clPurple);
      c->canvas.TextOut(2, 3, "-1,5E7");
      c->canvas.SetFontSize(14);
      c->canvas.TextOut(1, 12, "Wg");
    }
    clipped.canvas.SetClip(std::nullopt);
    QCOMPARE(plain.canvas.Image(), clipped.canvas.Image());
  }

  void FontsAreSizedAsAt96Dpi() {
    // Pixels are points times 96/72, rounded: 8 gives 10.67 and so 11, 7 gives 9.33 and so 9.
    for (auto [points, pixels] : {std::pair{8, 11}, {7, 9}, {12, 16}, {14, 19}, {15, 20}}) {
      QCOMPARE(fieldlab::app::PointsToPixels(points), pixels);
      QCOMPARE(MakeFont("MS Sans Serif", points).pixelSize(), pixels);
    }
  }

  void ColoursResolve() {
    const QPalette palette = QApplication::palette();
    QCOMPARE(ResolveColor(platform::clBtnFace), palette.color(QPalette::Active, QPalette::Window));
    QCOMPARE(ResolveColor(platform::clWindowText),
             palette.color(QPalette::Active, QPalette::WindowText));
    QCOMPARE(ResolveColor(platform::clMenu), palette.color(QPalette::Active, QPalette::Window));
    QCOMPARE(ResolveColor(platform::SystemColor(99)), QColor(Qt::black));
    QCOMPARE(ResolveColor(platform::Rgb(205, 0, 0)), QColor(205, 0, 0));
    // Colour numbers from node values: only the low three bytes count.
    QCOMPARE(ResolveColor(0x12345678u), QColor(0x78, 0x56, 0x34));
    QCOMPARE(ResolveColor(0xFE0000FFu), QColor(0xFF, 0, 0));
  }

  void ResizeKeepsWhatWasDrawnAndClipLimitsDrawing() {
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clBlack);
    c.canvas.MoveTo(0, 1);
    c.canvas.LineTo(10, 1);
    c.canvas.Resize(QSize(60, 50));
    QCOMPARE(c.canvas.Size(), QSize(60, 50));
    QCOMPARE(c.At(5, 1), kBlack);
    QCOMPARE(c.At(20, 20), kWhite);
    QCOMPARE(QColor(c.At(50, 40)), ResolveColor(platform::clBtnFace));

    // A copy taken earlier keeps its pixels while drawing goes on.
    const QImage copy = c.canvas.Image();
    c.canvas.MoveTo(0, 3);
    c.canvas.LineTo(10, 3);
    c.canvas.TextOut(0, 20, "7");
    QCOMPARE(copy.pixel(5, 3), kWhite);
    QCOMPARE(c.At(5, 3), kBlack);

    // Lets through columns 0 to 4 and rows 10 to 14, so of the line to column 20 only its first
    // five pixels appear.
    c.canvas.SetClip(QRegion(0, 10, 5, 5));
    c.canvas.MoveTo(0, 12);
    c.canvas.LineTo(20, 12);
    c.canvas.SetClip(std::nullopt);
    QCOMPARE(c.At(4, 12), kBlack);
    QCOMPARE(c.At(6, 12), kWhite);
  }

  // The image is the canvas's own pixels while nobody holds it over the next drawing; a held one
  // keeps what it showed, and the canvas goes on in a copy.
  void TheImageSharesThePixelsWithoutACopy() {
    WhiteCanvas c;
    c.canvas.SetPenColor(platform::clRed);
    // The pointer outlives the temporary image because the canvas owns the pixels. constBits is
    // used since bits() could detach and give the address of a copy.
    const uchar* const bits = c.canvas.Image().constBits();
    c.canvas.MoveTo(0, 0);
    c.canvas.LineTo(5, 0);
    QCOMPARE(c.canvas.Image().constBits(), bits);
    const QImage held = c.canvas.Image();
    // Goes on from (5,0), where the last line left the pen, and so crosses (5,2); held shares the
    // pixels, which makes this drawing move the canvas to a copy.
    c.canvas.LineTo(5, 5);
    QVERIFY(c.canvas.Image().constBits() != bits);
    QCOMPARE(held.constBits(), bits);
    QCOMPARE(held.pixel(5, 2), kWhite);
    QCOMPARE(c.At(5, 2), kRed);
  }
};

QTEST_MAIN(QtCanvasTest)
#include "qt_canvas_test.moc"
