// SPDX-License-Identifier: MIT
// The core's raster canvas against Qt's raster engine. The reference is the canvas the window had
// before the rasteriser was its own: the same drawing calls through QPainter on a QImage,
// antialiasing off (and its small ellipses stamped at higher densities, as it did). Every shape
// the raster canvas draws must come out with exactly the reference's device pixels.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTextLayout>
#include <QTextLine>
#include <QTransform>
#include <QVector>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "field/controls.h"
#include "field/domain.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"
#include "toolkit/board_font_cache.h"
#include "toolkit/fonts.h"
#include "toolkit/qt_canvas.h"

using fieldlab::app::QtCanvas;
using fieldlab::app::ResolveColor;
namespace field = fieldlab::field;
namespace picture = fieldlab::picture;
namespace platform = fieldlab::platform;

namespace {

using platform::TColor;

// A point in device pixels: a picture coordinate times the ratio may leave the range of int.
struct DevicePoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

DevicePoint ToDevicePoint(platform::Point point, int ratio) {
  return {std::int64_t{point.x} * ratio, std::int64_t{point.y} * ratio};
}

// Visits the pixels of a thin line from `from` towards `to` that lie in `box`, the end pixel left
// out (Bresenham). At a higher density `thickness` is the ratio, from and to are the top-left
// device pixels of their blocks, and each step of the walk is that many pixels across the major
// axis, right of or below the walked pixel: a straight line covers exactly the blocks of its
// picture pixels, a slanted one is as thick as the ratio and smooth. The stretches outside the box
// are skipped by arithmetic, so a line of any length (a force line of an absurd bus potential runs
// for millions of pixels) costs only what it shows.
template <typename Plot>
void ForThinLinePixels(DevicePoint from, DevicePoint to, const QRect& box, int thickness,
                       Plot plot) {
  __extension__ using Wide = __int128;  // products of two spans of 35 bits and a factor
  const std::int64_t dx = std::abs(to.x - from.x);
  const std::int64_t dy = std::abs(to.y - from.y);
  const bool x_major = dx >= dy;
  const std::int64_t major = x_major ? dx : dy;
  const std::int64_t minor = x_major ? dy : dx;
  if (major == 0 || box.isEmpty()) return;
  const int major_step = (x_major ? from.x < to.x : from.y < to.y) ? 1 : -1;
  const int minor_step = (x_major ? from.y < to.y : from.x < to.x) ? 1 : -1;
  // Walking back, the first pixel is the far one of the start's block, so that the line covers
  // the blocks of its picture pixels however it runs.
  const std::int64_t major_start =
      (x_major ? from.x : from.y) + (major_step < 0 ? thickness - 1 : 0);
  const std::int64_t minor_start = x_major ? from.y : from.x;
  const std::int64_t major_low = x_major ? box.left() : box.top();
  const std::int64_t major_high = x_major ? box.right() : box.bottom();
  const std::int64_t minor_low = x_major ? box.top() : box.left();
  const std::int64_t minor_high = x_major ? box.bottom() : box.right();
  // The walked pixel may lie above or left of the box while its run reaches into it.
  const std::int64_t walk_low = minor_low - (thickness - 1);

  // Step j plots the major coordinate start + j * step and the minor one start + k(j) * step,
  // where k(j) = floor((2 * minor * j + major - 1) / (2 * major)) is the number of minor moves
  // before step j.
  auto minor_moves = [&](std::int64_t j) {
    return static_cast<std::int64_t>((Wide{2} * minor * j + major - 1) / (Wide{2} * major));
  };
  // The first step with at least `moves` minor moves.
  auto first_step_with = [&](std::int64_t moves) -> std::int64_t {
    if (moves <= 0) return 0;
    if (minor == 0) return major;
    const Wide need = Wide{2} * major * moves - major + 1;
    return static_cast<std::int64_t>((need + 2 * minor - 1) / (2 * minor));
  };

  std::int64_t first = 0;
  std::int64_t last = major - 1;
  if (major_step > 0) {
    first = std::max(first, major_low - major_start);
    last = std::min(last, major_high - major_start);
  } else {
    first = std::max(first, major_start - major_high);
    last = std::min(last, major_start - major_low);
  }
  const std::int64_t fewest = minor_step > 0 ? walk_low - minor_start : minor_start - minor_high;
  const std::int64_t most = minor_step > 0 ? minor_high - minor_start : minor_start - walk_low;
  if (most < 0) return;
  first = std::max(first, first_step_with(fewest));
  last = std::min(last, first_step_with(most + 1) - 1);
  if (first > last) return;

  std::int64_t moves = minor_moves(first);
  Wide err = Wide{2} * minor * (first + 1) - major - Wide{2} * major * moves;
  for (std::int64_t j = first; j <= last; ++j) {
    const auto m = static_cast<int>(major_start + j * major_step);
    const std::int64_t walked = minor_start + moves * minor_step;
    for (int k = 0; k < thickness; ++k) {
      const std::int64_t n = walked + k;
      if (n < minor_low || n > minor_high) continue;
      if (x_major) {
        plot(m, static_cast<int>(n));
      } else {
        plot(static_cast<int>(n), m);
      }
    }
    if (err > 0) {
      ++moves;
      err -= 2 * major;
    }
    err += 2 * minor;
  }
}

// The box of a rectangle or ellipse: corners in any order, right and bottom edges excluded.
QRect ShapeBox(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  // QRect(l, t, w, h) outlines columns l..l + w, so w = right - left - 1 stops short of right.
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

// From picture to device pixels for a shape drawn with a pen of this width. At 1:1 Qt draws a pen
// of odd width with its spare pixel right of and below the line; scaled up, the line has to lie
// that half pixel over for the pen to cover the same blocks.
QTransform ShapeToDevice(int ratio, int pen_width) {
  if (ratio == 1) return {};
  const qreal offset = pen_width % 2 ? 0.5 * ratio : 0.0;
  return QTransform(ratio, 0, 0, ratio, offset, offset);
}

// The reference: QPainter on a persistent image at a whole device pixel ratio.
class PainterCanvas : public platform::Canvas {
 public:
  PainterCanvas(QSize size, int ratio)
      : size_(size), ratio_(ratio), image_(size * ratio, QImage::Format_RGB32) {
    image_.fill(Qt::white);
  }
  ~PainterCanvas() override { Flush(); }

  const QImage& Image() {
    Flush();
    return image_;
  }
  void SetClip(const std::optional<QRegion>& region);
  void Fill(const QRegion& region, platform::TColor color);
  void Flush() {
    if (painter_) {
      painter_->end();
      painter_.reset();
    }
  }

 protected:
  void DrawLine(platform::Point from, platform::Point to) override;
  void DrawRectangle(int x1, int y1, int x2, int y2) override;
  void DrawEllipse(int x1, int y1, int x2, int y2) override;
  int DrawText(int x, int y, const std::string& text) override;

 private:
  struct LaidOutText {
    QList<QGlyphRun> runs;
    int advance = 0;
    std::vector<QPoint> pixels;
  };
  struct EllipseStamp {
    std::vector<QPoint> pen;
    std::vector<QPoint> brush;
  };
  struct FontEntry {
    QFont font;
    QFontMetrics metrics;
    QHash<QString, LaidOutText> texts;
  };

  QPainter& Painter();
  FontEntry& CurrentFont();
  QPen ShapePen();
  LaidOutText LayOut(FontEntry& entry, const QString& text);
  const EllipseStamp& StampFor(QSize box, int pen_width);
  QColor Color(platform::TColor color) { return ResolveColor(color); }
  QRegion ToDevice(const QRegion& region) const;

  QSize size_;
  int ratio_ = 1;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::optional<QRegion> clip_;
  fieldlab::app::BoardFontCache<FontEntry> fonts_;
  std::map<std::tuple<int, int, int>, EllipseStamp> stamps_;
};

QRegion PainterCanvas::ToDevice(const QRegion& region) const {
  if (ratio_ == 1) return region;
  QRegion device;
  for (const QRect& rect : region) {
    device += QRect(rect.topLeft() * ratio_, rect.size() * ratio_);
  }
  return device;
}

void PainterCanvas::SetClip(const std::optional<QRegion>& region) {
  clip_ = region;
  if (!painter_) return;
  if (clip_) {
    painter_->setClipRegion(ToDevice(*clip_));
  } else {
    painter_->setClipping(false);
  }
}

void PainterCanvas::Fill(const QRegion& region, TColor color) {
  QPainter& painter = Painter();
  const QColor fill = Color(color);
  for (const QRect& rect : ToDevice(region)) painter.fillRect(rect, fill);
}

QPainter& PainterCanvas::Painter() {
  if (!painter_) {
    // Own the pixels before painting: lines and texts also write them directly. The painter
    // works in device pixels; each drawing call scales what needs scaling.
    image_.setDevicePixelRatio(1);
    image_.detach();
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (clip_) painter_->setClipRegion(ToDevice(*clip_));
  }
  return *painter_;
}

PainterCanvas::FontEntry& PainterCanvas::CurrentFont() {
  return fonts_.Find(State().font, [this](const QFont& font) {
    return FontEntry{font, QFontMetrics(font, &image_), {}};
  });
}

void PainterCanvas::DrawLine(platform::Point from, platform::Point to) {
  const int width = std::max(1, State().pen.width);
  const QColor color = Color(State().pen.color);
  QPainter& painter = Painter();
  if (width == 1) {
    if (from == to) return;
    const DevicePoint start = ToDevicePoint(from, ratio_);
    const DevicePoint end = ToDevicePoint(to, ratio_);
    if (!clip_) {
      // Most lines of a redraw are short thin strokes; their pixels go straight into the image.
      const QRgb rgb = color.rgb();
      uchar* const bits = image_.bits();
      const qsizetype stride = image_.bytesPerLine();
      ForThinLinePixels(start, end, image_.rect(), ratio_,
                        [&](int x, int y) { reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb; });
      return;
    }
    QVector<QPoint> points;
    ForThinLinePixels(start, end, ToDevice(clip_->boundingRect()).boundingRect() & image_.rect(),
                      ratio_, [&](int x, int y) { points.append(QPoint(x, y)); });
    painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(points.constData(), static_cast<int>(points.size()));
    return;
  }
  if (from == to) {
    // A wide pen leaves a round dot of its width even for a line of no length.
    painter.setTransform(ShapeToDevice(ratio_, 0));  // filled only: no pen to lay over
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRect(from.x - width / 2, from.y - width / 2, width, width));
    painter.resetTransform();
    return;
  }
  painter.setTransform(ShapeToDevice(ratio_, width));
  painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
  painter.resetTransform();
}

QPen PainterCanvas::ShapePen() {
  return QPen(Color(State().pen.color), std::max(1, State().pen.width), Qt::SolidLine,
              Qt::SquareCap, Qt::MiterJoin);
}

void PainterCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  QPainter& painter = Painter();
  painter.setTransform(ShapeToDevice(ratio_, std::max(1, State().pen.width)));
  painter.setPen(ShapePen());
  painter.setBrush(Color(State().brush));
  painter.drawRect(ShapeBox(x1, y1, x2, y2));
  painter.resetTransform();
}

void PainterCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  QPainter& painter = Painter();
  const QRect box = ShapeBox(x1, y1, x2, y2);
  constexpr int kStampedSize = 32;
  constexpr int kStampedPen = 8;
  constexpr int kFar = 1 << 28;
  const bool stamped = ratio_ > 1 && !clip_ && State().pen.width <= kStampedPen &&
                       box.width() >= 0 && box.height() >= 0 && box.width() < kStampedSize &&
                       box.height() < kStampedSize && std::abs(std::int64_t{box.x()}) < kFar &&
                       std::abs(std::int64_t{box.y()}) < kFar;
  if (stamped) {
    const EllipseStamp& stamp = StampFor(box.size(), std::max(1, State().pen.width));
    const int left = box.x() * ratio_;
    const int top = box.y() * ratio_;
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const int width = image_.width();
    const int height = image_.height();
    auto put = [&](const std::vector<QPoint>& pixels, QRgb rgb) {
      for (const QPoint& pixel : pixels) {
        const int px = left + pixel.x();
        const int py = top + pixel.y();
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        reinterpret_cast<QRgb*>(bits + py * stride)[px] = rgb;
      }
    };
    put(stamp.brush, Color(State().brush).rgb());
    put(stamp.pen, Color(State().pen.color).rgb());
    return;
  }
  painter.setTransform(ShapeToDevice(ratio_, std::max(1, State().pen.width)));
  painter.setPen(ShapePen());
  painter.setBrush(Color(State().brush));
  painter.drawEllipse(ShapeBox(x1, y1, x2, y2));
  painter.resetTransform();
}

const PainterCanvas::EllipseStamp& PainterCanvas::StampFor(QSize box, int pen_width) {
  const auto key = std::make_tuple(box.width(), box.height(), pen_width);
  auto found = stamps_.find(key);
  if (found != stamps_.end()) return found->second;
  // Drawn as DrawEllipse draws it elsewhere, in two colours that tell pen from brush.
  const int margin = pen_width + 1;
  QImage mask((box + QSize(1 + 2 * margin, 1 + 2 * margin)) * ratio_, QImage::Format_RGB32);
  mask.fill(Qt::white);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(ShapeToDevice(ratio_, pen_width));
    painter.setPen(QPen(Qt::red, pen_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::blue);
    painter.drawEllipse(QRect(QPoint(margin, margin), box));
  }
  EllipseStamp stamp;
  const int origin = margin * ratio_;
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      if (row[x] == qRgb(255, 0, 0)) stamp.pen.push_back(QPoint(x - origin, y - origin));
      if (row[x] == qRgb(0, 0, 255)) stamp.brush.push_back(QPoint(x - origin, y - origin));
    }
  }
  return stamps_.emplace(key, std::move(stamp)).first->second;
}

PainterCanvas::LaidOutText PainterCanvas::LayOut(FontEntry& entry, const QString& text) {
  LaidOutText laid_out;
  QTextLayout layout(text, entry.font, &image_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setNumColumns(static_cast<int>(text.size()) + 1);
  layout.endLayout();
  laid_out.runs = layout.glyphRuns();
  laid_out.advance = entry.metrics.horizontalAdvance(text);
  // The glyphs are drawn without antialiasing, so they are a set of pixels; kept as offsets
  // from the top-left corner of the cell, with room for glyphs that reach past it. They are
  // rendered at the device size, laid out as at 1:1.
  constexpr int kMargin = 8;
  QImage mask(QSize(laid_out.advance + 2 * kMargin, entry.metrics.height() + 2 * kMargin) * ratio_,
              QImage::Format_RGB32);
  mask.fill(Qt::white);
  {
    QPainter painter(&mask);
    painter.scale(ratio_, ratio_);
    painter.setPen(Qt::black);
    for (const QGlyphRun& run : laid_out.runs) painter.drawGlyphRun(QPointF(kMargin, kMargin), run);
  }
  const int margin = kMargin * ratio_;
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      if (qGray(row[x]) < 128) laid_out.pixels.push_back(QPoint(x - margin, y - margin));
    }
  }
  return laid_out;
}

int PainterCanvas::DrawText(int x, int y, const std::string& text) {
  FontEntry& entry = CurrentFont();
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  auto found = entry.texts.find(qtext);
  if (found == entry.texts.end()) {
    // Laying out is the dear part of a text; the numbers of the board repeat from redraw to
    // redraw.
    constexpr qsizetype kMaxTexts = 4096;
    if (entry.texts.size() >= kMaxTexts) entry.texts.clear();
    found = entry.texts.insert(qtext, LayOut(entry, qtext));
  }
  const LaidOutText& laid_out = *found;
  // Far off the image nothing of the text shows, and its place in device pixels may not fit.
  constexpr int kFar = 1 << 28;
  if (ratio_ > 1 && (std::abs(std::int64_t{x}) > kFar || std::abs(std::int64_t{y}) > kFar)) {
    return laid_out.advance;
  }
  const int left = x * ratio_;
  const int top = y * ratio_;
  QPainter& painter = Painter();
  painter.fillRect(QRect(left, top, laid_out.advance * ratio_, entry.metrics.height() * ratio_),
                   Color(State().brush));
  const QColor ink = Color(State().font.color);
  if (clip_) {
    painter.setTransform(QTransform::fromScale(ratio_, ratio_));
    painter.setPen(ink);
    for (const QGlyphRun& run : laid_out.runs) painter.drawGlyphRun(QPointF(x, y), run);
    painter.resetTransform();
    return laid_out.advance;
  }
  const QRgb rgb = ink.rgb();
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const int width = image_.width();
  const int height = image_.height();
  for (const QPoint& pixel : laid_out.pixels) {
    const int px = left + pixel.x();
    const int py = top + pixel.y();
    if (px < 0 || py < 0 || px >= width || py >= height) continue;
    reinterpret_cast<QRgb*>(bits + py * stride)[px] = rgb;
  }
  return laid_out.advance;
}

constexpr QSize kPicture(48, 48);
constexpr QRgb kWhite = 0xFFFFFFFF;

// Pen red, brush blue, on white: every pixel tells which of them painted it.
void ShapeColours(platform::Canvas& canvas, int pen_width) {
  canvas.SetPenColor(platform::clRed);
  canvas.SetBrushColor(platform::clBlue);
  canvas.SetPenWidth(pen_width);
}

// The reference and the raster canvas side by side, reused from case to case.
class Pair {
 public:
  Pair(QSize size, int ratio, std::optional<QRegion> clip = std::nullopt)
      : size_(size), clip_(std::move(clip)), reference_(size, ratio), raster_(size, ratio) {}

  // Draws the same on both and describes the first device pixel where they differ ("" when
  // none does).
  template <typename Draw>
  QString Mismatch(const QString& what, Draw draw) {
    const QRegion all(QRect(QPoint(0, 0), size_));
    reference_.SetClip(std::nullopt);
    raster_.SetClip(std::nullopt);
    reference_.Fill(all, platform::clWhite);
    raster_.Fill(all, platform::clWhite);
    reference_.SetClip(clip_);
    raster_.SetClip(clip_);
    draw(static_cast<platform::Canvas&>(reference_));
    draw(static_cast<platform::Canvas&>(raster_));
    const QImage& expected = reference_.Image();
    const QImage actual = raster_.Image();
    for (int y = 0; y < expected.height(); ++y) {
      const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
      const auto* got = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
      for (int x = 0; x < expected.width(); ++x) {
        if ((want[x] | 0xFF000000u) != (got[x] | 0xFF000000u)) {
          return QString("%1: device pixel %2,%3 is %4, Qt has %5")
              .arg(what)
              .arg(x)
              .arg(y)
              .arg(got[x], 8, 16)
              .arg(want[x], 8, 16);
        }
      }
    }
    return {};
  }

 private:
  QSize size_;
  std::optional<QRegion> clip_;
  PainterCanvas reference_;
  QtCanvas raster_;
};

// A clip of two parts that cuts through the middle of the picture.
QRegion TwoPartClip(QSize size) {
  return QRegion(0, 0, size.width(), size.height() / 3) +
         QRegion(size.width() / 4, size.height() / 2, size.width() / 2, size.height() / 2);
}

// Where a box of w x h is put: inside, over the top-left corner, over the bottom-right one.
std::vector<QPoint> Placements(QSize picture, int w, int h) {
  return {QPoint(6, 7), QPoint(-w / 2 - 1, -h / 2),
          QPoint(picture.width() - w / 2, picture.height() - h / 2 - 1)};
}

// The board with every overlay on, over electrodes that give wide strokes, a diagonal and a
// dot, in plain colours.
void DrawBoard(platform::Canvas& canvas, bool straight, const char* potential) {
  platform::SetDecimalSeparator(',');
  field::State state;
  field::ResetFixedNodes(state, potential);
  state.FixedPotential[5][3] = state.FixedPotential[6][4] = 9.0f;
  state.FixedPotential[5][10] = state.FixedPotential[5][11] = 4.0f;
  state.FixedPotential[8][8] = 12.0f;
  state.FixedPotential[3][12] = state.FixedPotential[4][13] = 2.5f;
  field::Colours colours;
  field::SetStartColors(colours);
  colours.BackgroundColor = platform::Rgb(240, 240, 240);
  colours.GridTextColor = platform::clBlack;
  field::Controls controls = field::DefaultControls();
  controls.point_numbers = controls.node_values = controls.guides = controls.force_lines =
      controls.graph_paper = controls.equipotentials = true;
  controls.straight_lines = straight;
  picture::Redraw(state, colours, controls, canvas);
}

}  // namespace

class RasterCanvasQtTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { fieldlab::app::InstallFontSubstitutions(); }

  void ShapesAsQtDrawsThem_data() {
    QTest::addColumn<bool>("ellipse");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("pen");
    for (bool ellipse : {false, true}) {
      for (int ratio = 1; ratio <= 4; ++ratio) {
        for (int pen : {1, 2, 3, 4, 5, 8, 13}) {
          QTest::addRow("%s at %d, pen %d", ellipse ? "ellipses" : "rectangles", ratio, pen)
              << ellipse << ratio << pen;
        }
      }
    }
  }
  // Every box up to 32 x 32, none of them too, inside the picture, over its corners and
  // clipped.
  void ShapesAsQtDrawsThem() {
    QFETCH(bool, ellipse);
    QFETCH(int, ratio);
    QFETCH(int, pen);
    Pair plain(kPicture, ratio);
    Pair clipped(kPicture, ratio, TwoPartClip(kPicture));
    for (int w = 0; w <= 32; ++w) {
      for (int h = 0; h <= 32; ++h) {
        const std::vector<QPoint> places = Placements(kPicture, w, h);
        for (std::size_t i = 0; i <= places.size(); ++i) {
          const bool clip = i == places.size();
          const QPoint at = clip ? places[0] : places[i];
          auto draw = [&](platform::Canvas& canvas) {
            ShapeColours(canvas, pen);
            // The corners in both orders.
            if ((w + h) % 2) {
              ellipse ? canvas.Ellipse(at.x(), at.y(), at.x() + w, at.y() + h)
                      : canvas.Rectangle(at.x(), at.y(), at.x() + w, at.y() + h);
            } else {
              ellipse ? canvas.Ellipse(at.x() + w, at.y() + h, at.x(), at.y())
                      : canvas.Rectangle(at.x() + w, at.y() + h, at.x(), at.y());
            }
          };
          const QString what = QString("%1x%2 at %3,%4%5")
                                   .arg(w)
                                   .arg(h)
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(clip ? " clipped" : "");
          const QString mismatch = (clip ? clipped : plain).Mismatch(what, draw);
          QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
      }
    }
  }

  void LargeShapesAsQtDrawsThem_data() {
    QTest::addColumn<int>("ratio");
    for (int ratio = 1; ratio <= 4; ++ratio) QTest::addRow("%d", ratio) << ratio;
  }
  // Boxes larger than the picture and far beyond it on one side.
  void LargeShapesAsQtDrawsThem() {
    QFETCH(int, ratio);
    const QSize picture(120, 90);
    Pair plain(picture, ratio);
    Pair clipped(picture, ratio, TwoPartClip(picture));
    const QRect boxes[] = {QRect(5, 6, 100, 60),     QRect(-40, -30, 300, 200),
                           QRect(-500, 20, 2000, 3), QRect(30, -900, 17, 1000),
                           QRect(-3, -2, 127, 95),   QRect(10, 10, 1, 70)};
    for (const QRect& box : boxes) {
      for (int pen : {1, 2, 3, 6}) {
        for (bool ellipse : {false, true}) {
          for (Pair* pair : {&plain, &clipped}) {
            auto draw = [&](platform::Canvas& canvas) {
              ShapeColours(canvas, pen);
              const QRect r = box;
              ellipse
                  ? canvas.Ellipse(r.left(), r.top(), r.left() + r.width(), r.top() + r.height())
                  : canvas.Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
            };
            const QString what = QString("%1 %2x%3 at %4,%5 pen %6")
                                     .arg(ellipse ? "ellipse" : "rectangle")
                                     .arg(box.width())
                                     .arg(box.height())
                                     .arg(box.x())
                                     .arg(box.y())
                                     .arg(pen);
            const QString mismatch = pair->Mismatch(what, draw);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
          }
        }
      }
    }
  }

  void WideLinesAsQtDrawsThem_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("width");
    for (int ratio = 1; ratio <= 4; ++ratio) {
      for (int width : {2, 3, 4, 5, 8})
        QTest::addRow("width %d at %d", width, ratio) << ratio << width;
    }
  }
  // Every direction and length up to 14 each way, dots included, inside and over the edge of the
  // picture, and clipped.
  void WideLinesAsQtDrawsThem() {
    QFETCH(int, ratio);
    QFETCH(int, width);
    Pair plain(kPicture, ratio);
    Pair clipped(kPicture, ratio, TwoPartClip(kPicture));
    for (int dx = -14; dx <= 14; ++dx) {
      for (int dy = -14; dy <= 14; ++dy) {
        for (const QPoint from : {QPoint(24, 23), QPoint(3, 44)}) {
          for (Pair* pair : {&plain, &clipped}) {
            auto draw = [&](platform::Canvas& canvas) {
              canvas.SetPenColor(platform::clRed);
              canvas.SetPenWidth(width);
              canvas.MoveTo(from.x(), from.y());
              canvas.LineTo(from.x() + dx, from.y() + dy);
            };
            const QString what = QString("%1,%2 -> %3,%4%5")
                                     .arg(from.x())
                                     .arg(from.y())
                                     .arg(from.x() + dx)
                                     .arg(from.y() + dy)
                                     .arg(pair == &clipped ? " clipped" : "");
            const QString mismatch = pair->Mismatch(what, draw);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
          }
        }
      }
    }
  }

  void TextsAsTheCanvasDrewThem_data() {
    QTest::addColumn<int>("ratio");
    for (int ratio = 1; ratio <= 4; ++ratio) QTest::addRow("%d", ratio) << ratio;
  }
  // Glyphs stamped from their mask, with and without a clip, where the clipped canvas drew them
  // through QPainter.
  void TextsAsTheCanvasDrewThem() {
    QFETCH(int, ratio);
    const QSize picture(90, 40);
    Pair plain(picture, ratio);
    Pair clipped(picture, ratio, TwoPartClip(picture));
    const std::pair<const char*, int> fonts[] = {
        {"MS Sans Serif", 8}, {"Arial", 7}, {"MS Sans Serif", 14}, {"Arial", 15}, {"Arial", 12}};
    const char* texts[] = {"-1,5E7", "42", "Wg", "f=1,23456789012345  ", "точка 38", "0"};
    for (const auto& [name, size] : fonts) {
      for (const char* text : texts) {
        for (const QPoint at : {QPoint(3, 4), QPoint(-5, 30), QPoint(60, -3)}) {
          for (Pair* pair : {&plain, &clipped}) {
            auto draw = [&](platform::Canvas& canvas) {
              canvas.SetBrushColor(platform::clAqua);
              canvas.SetFontColor(platform::clPurple);
              canvas.SetFontName(name);
              canvas.SetFontSize(size);
              canvas.TextOut(at.x(), at.y(), text);
            };
            const QString what = QString("%1 at %2,%3 in %4 %5%6")
                                     .arg(text)
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(name)
                                     .arg(size)
                                     .arg(pair == &clipped ? " clipped" : "");
            const QString mismatch = pair->Mismatch(what, draw);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
          }
        }
      }
    }
  }

  void TheBoardAsTheCanvasDrewIt_data() {
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("straight");
    QTest::addColumn<QByteArray>("potential");
    for (int ratio = 1; ratio <= 4; ++ratio) {
      for (bool straight : {true, false}) {
        for (const char* potential : {"18", "-7", "1E6"}) {
          QTest::addRow("%s lines, fa %s, at %d", straight ? "straight" : "smoothed", potential,
                        ratio)
              << ratio << straight << QByteArray(potential);
        }
      }
    }
  }
  // The whole redraw, without a clip, with the window as the clip, and with part of it.
  void TheBoardAsTheCanvasDrewIt() {
    QFETCH(int, ratio);
    QFETCH(bool, straight);
    QFETCH(QByteArray, potential);
    const QSize client(643, 439);
    for (const std::optional<QRegion>& clip :
         {std::optional<QRegion>(), std::optional<QRegion>(QRegion(QRect(QPoint(0, 0), client))),
          std::optional<QRegion>(QRegion(100, 120, 300, 200) + QRegion(0, 300, 643, 60))}) {
      Pair pair(client, ratio, clip);
      const QString mismatch = pair.Mismatch(
          clip ? "clipped" : "unclipped",
          [&](platform::Canvas& canvas) { DrawBoard(canvas, straight, potential.constData()); });
      QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
  }

  // A move to a screen of another density keeps the picture as QPainter scaled the image
  // without smoothing, for every pair of ratios.
  void ANewDensityScalesAsQtScaledTheImage() {
    const QSize client(643, 439);
    for (int from = 1; from <= 4; ++from) {
      for (int to = 1; to <= 4; ++to) {
        QtCanvas canvas(client, from);
        canvas.Fill(QRegion(QRect(QPoint(0, 0), client)), platform::clWhite);
        DrawBoard(canvas, false, "18");
        QImage before = canvas.Image();
        before.setDevicePixelRatio(1);
        QImage expected(client * to, QImage::Format_RGB32);
        {
          QPainter painter(&expected);
          painter.drawImage(expected.rect(), before, before.rect());
        }
        canvas.SetDevicePixelRatio(to);
        QImage actual = canvas.Image();
        actual.setDevicePixelRatio(1);
        QVERIFY2(actual == expected, qPrintable(QString("from %1 to %2").arg(from).arg(to)));
      }
    }
  }
};

QTEST_MAIN(RasterCanvasQtTest)
#include "raster_canvas_qt_test.moc"
