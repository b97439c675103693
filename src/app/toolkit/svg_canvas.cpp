// SPDX-License-Identifier: MIT
#include "toolkit/svg_canvas.h"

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

SvgCanvas::SvgCanvas(QRect view, const QString& title, const QString& description)
    : reference_(1, 1, QImage::Format_RGB32) {
  // Room for a board with every overlay, so the document is not moved while it grows.
  buffer_.buffer().reserve(1 << 20);
  buffer_.open(QIODevice::WriteOnly);
  generator_.setOutputDevice(&buffer_);
  generator_.setResolution(96);
  generator_.setSize(view.size());
  generator_.setViewBox(view);
  generator_.setTitle(title);
  generator_.setDescription(description);
  painter_.begin(&generator_);
}

SvgCanvas::~SvgCanvas() = default;

QByteArray SvgCanvas::Finish() {
  DrawRun();
  if (painter_.isActive()) painter_.end();
  return buffer_.data();
}

void SvgCanvas::DrawRun() {
  if (run_.size() < 2) return;
  painter_.setPen(run_pen_);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolyline(run_);
  run_.clear();
}

void SvgCanvas::DrawLine(platform::Point from, platform::Point to) {
  const int width = std::max(1, State().pen.width);
  const QColor color = ResolveColor(State().pen.color);
  if (from == to) {
    // As on the window: a thin line of no length leaves nothing, a wide one a round dot.
    if (width == 1) return;
    DrawRun();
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
    DrawRun();
    run_ = {Centre(from)};
    run_pen_ = pen;
  }
  run_.append(Centre(to));
}

void SvgCanvas::UseShapePen() {
  DrawRun();
  painter_.setPen(QPen(ResolveColor(State().pen.color), std::max(1, State().pen.width),
                       Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.setBrush(ResolveColor(State().brush));
}

void SvgCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  UseShapePen();
  painter_.drawRect(ShapeOutline(x1, y1, x2, y2));
}

void SvgCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  UseShapePen();
  painter_.drawEllipse(ShapeOutline(x1, y1, x2, y2));
}

SvgCanvas::FontEntry& SvgCanvas::CurrentFont() {
  return fonts_.Find(State().font, [this](const QFont& font) {
    // A viewer knows the installed face, not the Windows name the picture asks for.
    QFont drawn = font;
    drawn.setFamily(QFontInfo(font).family());
    drawn.setStyleStrategy(QFont::PreferMatch);
    return FontEntry{drawn, QFontMetrics(font, &reference_)};
  });
}

int SvgCanvas::DrawText(int x, int y, const std::string& text) {
  DrawRun();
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
