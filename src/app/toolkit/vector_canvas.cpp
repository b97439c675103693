// SPDX-License-Identifier: MIT
#include "toolkit/vector_canvas.h"

#include <QFontInfo>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <algorithm>

#include "toolkit/fonts.h"
#include "toolkit/qt_canvas.h"

namespace fieldlab::app {

namespace {

QPointF Centre(platform::Point p) {
  return QPointF(p.x + 0.5, p.y + 0.5);
}

// The outline through the centres of the pixels the window's canvas outlines: the box's corners
// in any order, its right and bottom edges left out.
QRectF ShapeOutline(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  return QRectF(left + 0.5, top + 0.5, std::max(x1, x2) - left - 1, std::max(y1, y2) - top - 1);
}

}  // namespace

VectorCanvas::VectorCanvas(QPainter& painter)
    : painter_(painter), reference_(1, 1, QImage::Format_RGB32) {}

void VectorCanvas::Flush() {
  if (run_.size() < 2) return;
  painter_.setPen(run_pen_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolyline(run_);
  run_.clear();
}

void VectorCanvas::DrawLine(platform::Point from, platform::Point to) {
  const int width = std::max(1, State().pen.width);
  const QColor color = ResolveColor(State().pen.color);
  if (from == to) {
    // As on the window: a thin line of no length leaves nothing, a wide one a round dot.
    if (width == 1) return;
    Flush();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawEllipse(Centre(from), width / 2.0, width / 2.0);
    return;
  }
  const QPen pen(color, width, Qt::SolidLine, width == 1 ? Qt::FlatCap : Qt::RoundCap,
                 Qt::RoundJoin);
  // A line that goes on from where the last one ended, in the same pen, joins it: a force line of
  // a thousand steps is one polyline, not a thousand elements.
  if (run_.isEmpty() || run_.constLast() != Centre(from) || pen != run_pen_) {
    Flush();
    run_ = {Centre(from)};
    run_pen_ = pen;
  }
  run_.append(Centre(to));
}

void VectorCanvas::UseShapePen() {
  Flush();
  painter_.setPen(QPen(ResolveColor(State().pen.color), std::max(1, State().pen.width),
                       Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.setBrush(ResolveColor(State().brush));
}

void VectorCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  UseShapePen();
  painter_.drawRect(ShapeOutline(x1, y1, x2, y2));
}

void VectorCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  UseShapePen();
  painter_.drawEllipse(ShapeOutline(x1, y1, x2, y2));
}

VectorCanvas::FontEntry& VectorCanvas::CurrentFont() {
  return fonts_.Find(State().font, [this](const QFont& font) {
    // A viewer knows the installed face, not the Windows name the picture asks for.
    QFont drawn = font;
    drawn.setFamily(QFontInfo(font).family());
    drawn.setStyleStrategy(QFont::PreferMatch);
    return FontEntry{drawn, QFontMetrics(font, &reference_)};
  });
}

int VectorCanvas::DrawText(int x, int y, const std::string& text) {
  Flush();
  FontEntry& entry = CurrentFont();
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const int advance = entry.metrics.horizontalAdvance(qtext);
  painter_.fillRect(QRect(x, y, advance, entry.metrics.height()), ResolveColor(State().brush));
  painter_.setPen(ResolveColor(State().font.color));
  painter_.setFont(entry.drawn);
  painter_.drawText(QPointF(x, y + entry.metrics.ascent()), qtext);
  return advance;
}

}  // namespace fieldlab::app
