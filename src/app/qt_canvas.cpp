// SPDX-License-Identifier: MIT
#include "app/qt_canvas.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPen>
#include <QPoint>
#include <QTextLayout>
#include <QTextLine>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "app/fonts.h"

namespace fieldlab::app {

using platform::TColor;

namespace {

// The palette role standing in for each Windows system colour index.
std::optional<QColor> SystemColorFromPalette(unsigned index, const QPalette& palette) {
  auto role = [&](QPalette::ColorRole r) { return palette.color(QPalette::Active, r); };
  switch (index) {
    case 0:  // scroll bar
      return role(QPalette::Button);
    case 1:   // desktop
    case 12:  // application workspace
      return role(QPalette::Dark);
    case 2:   // active caption
    case 13:  // highlight
    case 27:  // gradient of the active caption
    case 29:  // menu highlight
      return role(QPalette::Highlight);
    case 3:   // inactive caption
    case 28:  // gradient of the inactive caption
      return role(QPalette::Mid);
    case 4:   // menu
    case 15:  // button face: the window's own background
    case 30:  // menu bar
      return role(QPalette::Window);
    case 5:  // window
      return role(QPalette::Base);
    case 6:   // window frame
    case 21:  // 3D dark shadow
      return role(QPalette::Shadow);
    case 7:  // menu text
    case 8:  // window text
      return role(QPalette::WindowText);
    case 9:   // caption text
    case 14:  // highlighted text
      return role(QPalette::HighlightedText);
    case 10:  // active border
    case 11:  // inactive border
      return role(QPalette::Button);
    case 16:  // button shadow
      return role(QPalette::Dark);
    case 17:  // grey text
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:  // button text
      return role(QPalette::ButtonText);
    case 19:  // inactive caption text
      return palette.color(QPalette::Inactive, QPalette::WindowText);
    case 20:  // button highlight
      return role(QPalette::Light);
    case 22:  // 3D light
      return role(QPalette::Midlight);
    case 23:  // tooltip text
      return role(QPalette::ToolTipText);
    case 24:  // tooltip background
      return role(QPalette::ToolTipBase);
    case 26:  // hot-tracked item
      return role(QPalette::Link);
    default:
      return std::nullopt;
  }
}

// The biggest density drawn as such; a denser screen scales the picture up.
constexpr int kMaxRatio = 4;

int WholeRatio(qreal ratio) {
  // A ratio a hair above a whole one is that one, not the next.
  if (!(ratio > 1.01)) return 1;
  if (ratio >= kMaxRatio) return kMaxRatio;
  return static_cast<int>(std::ceil(ratio - 0.01));
}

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

QColor RgbColor(TColor color) {
  return QColor(static_cast<int>(platform::RedOf(color)),
                static_cast<int>(platform::GreenOf(color)),
                static_cast<int>(platform::BlueOf(color)));
}

QImage BlankImage(QSize size, int ratio) {
  QImage image(size * ratio, QImage::Format_RGB32);
  image.fill(ResolveColor(platform::clBtnFace));
  return image;
}

}  // namespace

QColor ResolveColor(TColor color) {
  return ResolveColor(color, QGuiApplication::palette());
}

QColor ResolveColor(TColor color, const QPalette& palette) {
  if (platform::IsSystemColor(color)) {
    return SystemColorFromPalette(platform::SystemColorIndex(color), palette)
        .value_or(QColor(Qt::black));
  }
  return RgbColor(color);
}

QtCanvas::QtCanvas(QSize size, qreal device_pixel_ratio)
    : size_(size), ratio_(WholeRatio(device_pixel_ratio)), image_(BlankImage(size, ratio_)) {
  image_.setDevicePixelRatio(ratio_);
}

QtCanvas::~QtCanvas() {
  Flush();
}

const QImage& QtCanvas::Image() {
  Flush();
  return image_;
}

void QtCanvas::Resize(QSize size) {
  if (size == size_) return;
  Flush();
  QImage grown = BlankImage(size, ratio_);
  {
    QPainter copy(&grown);
    copy.drawImage(QRect(QPoint(0, 0), image_.size()), image_, image_.rect());
  }
  grown.setDevicePixelRatio(ratio_);
  size_ = size;
  image_ = std::move(grown);
}

void QtCanvas::SetDevicePixelRatio(qreal ratio) {
  const int whole = WholeRatio(ratio);
  if (whole == ratio_) return;
  Flush();
  QImage scaled = BlankImage(size_, whole);
  {
    QPainter copy(&scaled);
    copy.drawImage(scaled.rect(), image_, image_.rect());
  }
  scaled.setDevicePixelRatio(whole);
  ratio_ = whole;
  image_ = std::move(scaled);
  // The glyphs and marks were rendered for the old density.
  fonts_.Clear();
  stamps_.clear();
}

QRegion QtCanvas::ToDevice(const QRegion& region) const {
  if (ratio_ == 1) return region;
  QRegion device;
  for (const QRect& rect : region) {
    device += QRect(rect.topLeft() * ratio_, rect.size() * ratio_);
  }
  return device;
}

void QtCanvas::SetClip(const std::optional<QRegion>& region) {
  clip_ = region;
  if (!painter_) return;
  if (clip_) {
    painter_->setClipRegion(ToDevice(*clip_));
  } else {
    painter_->setClipping(false);
  }
}

void QtCanvas::Fill(const QRegion& region, TColor color) {
  QPainter& painter = Painter();
  const QColor fill = Color(color);
  for (const QRect& rect : ToDevice(region)) painter.fillRect(rect, fill);
}

QColor QtCanvas::Color(TColor color) {
  // A plain colour needs no palette (making one for it is dear at every pen change).
  if (!platform::IsSystemColor(color)) return RgbColor(color);
  if (!palette_) palette_ = QGuiApplication::palette();
  return ResolveColor(color, *palette_);
}

void QtCanvas::Flush() {
  palette_.reset();  // system colours are looked up afresh for the next pass
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
  image_.setDevicePixelRatio(ratio_);
}

QPainter& QtCanvas::Painter() {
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

QtCanvas::FontEntry& QtCanvas::CurrentFont() {
  return fonts_.Find(State().font, [this](const QFont& font) {
    return FontEntry{font, QFontMetrics(font, &image_), {}};
  });
}

void QtCanvas::DrawLine(platform::Point from, platform::Point to) {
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

QPen QtCanvas::ShapePen() {
  return QPen(Color(State().pen.color), std::max(1, State().pen.width), Qt::SolidLine,
              Qt::SquareCap, Qt::MiterJoin);
}

void QtCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  QPainter& painter = Painter();
  painter.setTransform(ShapeToDevice(ratio_, std::max(1, State().pen.width)));
  painter.setPen(ShapePen());
  painter.setBrush(Color(State().brush));
  painter.drawRect(ShapeBox(x1, y1, x2, y2));
  painter.resetTransform();
}

void QtCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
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

const QtCanvas::EllipseStamp& QtCanvas::StampFor(QSize box, int pen_width) {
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

QtCanvas::LaidOutText QtCanvas::LayOut(FontEntry& entry, const QString& text) {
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

int QtCanvas::DrawText(int x, int y, const std::string& text) {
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

}  // namespace fieldlab::app
