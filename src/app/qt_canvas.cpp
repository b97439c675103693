#include "app/qt_canvas.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPen>
#include <QPoint>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/fonts.h"

namespace fieldlab::app {

using platform::TColor;

namespace {

// The palette role standing in for each Windows system colour index.
std::optional<QColor> SystemColorFromPalette(unsigned index) {
  const QPalette palette = QGuiApplication::palette();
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

// Pixels of a one-pixel line from `from` towards `to`, the end pixel left out (Bresenham).
QVector<QPoint> ThinLinePixels(platform::Point from, platform::Point to) {
  QVector<QPoint> points;
  const int dx = std::abs(to.x - from.x);
  const int dy = std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  const int steps = std::max(dx, dy);
  points.reserve(steps);
  int x = from.x;
  int y = from.y;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < steps; ++i) {
      points.append(QPoint(x, y));
      if (err > 0) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < steps; ++i) {
      points.append(QPoint(x, y));
      if (err > 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      y += sy;
    }
  }
  return points;
}

// The box of a GDI shape: corners in any order, right and bottom edges excluded.
QRect ShapeBox(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  // QRect(l, t, w, h) outlines columns l..l + w, so w = right - left - 1 stops short of right.
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

QColor ResolveColor(TColor color) {
  if (platform::IsSystemColor(color)) {
    return SystemColorFromPalette(platform::SystemColorIndex(color)).value_or(QColor(Qt::black));
  }
  return QColor(static_cast<int>(platform::RedOf(color)),
                static_cast<int>(platform::GreenOf(color)),
                static_cast<int>(platform::BlueOf(color)));
}

QtCanvas::QtCanvas(QSize size) : image_(size, QImage::Format_RGB32) {
  image_.fill(ResolveColor(platform::clBtnFace));
}

QtCanvas::~QtCanvas() {
  Flush();
}

const QImage& QtCanvas::Image() {
  Flush();
  return image_;
}

void QtCanvas::Resize(QSize size) {
  if (size == image_.size()) return;
  Flush();
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(ResolveColor(platform::clBtnFace));
  {
    QPainter copy(&grown);
    copy.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
}

void QtCanvas::SetClip(const std::optional<QRegion>& region) {
  clip_ = region;
  if (!painter_) return;
  if (clip_) {
    painter_->setClipRegion(*clip_);
  } else {
    painter_->setClipping(false);
  }
}

void QtCanvas::Fill(const QRegion& region, TColor color) {
  QPainter& painter = Painter();
  const QColor fill = ResolveColor(color);
  for (const QRect& rect : region) painter.fillRect(rect, fill);
}

void QtCanvas::Flush() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

QPainter& QtCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (clip_) painter_->setClipRegion(*clip_);
  }
  return *painter_;
}

QPen QtCanvas::Pen() {
  const int width = std::max(1, State().pen.width);
  QPen pen(ResolveColor(State().pen.color), width);
  pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

const QtCanvas::FontEntry& QtCanvas::CurrentFont() {
  const platform::FontState& wanted = State().font;
  if (!font_.metrics || font_.name != wanted.name || font_.size != wanted.size) {
    font_.name = wanted.name;
    font_.size = wanted.size;
    font_.font = MakeFont(QString::fromStdString(wanted.name), wanted.size);
    // Solid glyphs in the font colour on the brush-coloured cell, as the board has always looked.
    font_.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoAntialias));
    font_.metrics.emplace(font_.font, &image_);
  }
  return font_;
}

void QtCanvas::DrawLine(platform::Point from, platform::Point to) {
  QPainter& painter = Painter();
  const QPen pen = Pen();
  if (pen.width() <= 1) {
    if (from == to) return;
    QPen thin = pen;
    thin.setCapStyle(Qt::SquareCap);
    painter.setPen(thin);
    const QVector<QPoint> points = ThinLinePixels(from, to);
    painter.drawPoints(points.constData(), static_cast<int>(points.size()));
    return;
  }
  if (from == to) {
    // A wide pen leaves a round dot of its width even for a line of no length.
    const int w = pen.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.color());
    painter.drawEllipse(QRect(from.x - w / 2, from.y - w / 2, w, w));
    return;
  }
  painter.setPen(pen);
  painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  QPainter& painter = Painter();
  painter.setPen(Pen());
  painter.setBrush(ResolveColor(State().brush));
  painter.drawRect(ShapeBox(x1, y1, x2, y2));
}

void QtCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  QPainter& painter = Painter();
  painter.setPen(Pen());
  painter.setBrush(ResolveColor(State().brush));
  painter.drawEllipse(ShapeBox(x1, y1, x2, y2));
}

int QtCanvas::DrawText(int x, int y, const std::string& text) {
  const FontEntry& entry = CurrentFont();
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const int advance = entry.metrics->horizontalAdvance(qtext);
  QPainter& painter = Painter();
  painter.fillRect(QRect(x, y, advance, entry.metrics->height()), ResolveColor(State().brush));
  painter.setFont(entry.font);
  painter.setPen(ResolveColor(State().font.color));
  painter.drawText(QPoint(x, y + entry.metrics->ascent()), qtext);
  return advance;
}

}  // namespace fieldlab::app
