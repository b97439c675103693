// SPDX-License-Identifier: MIT
#pragma once
// The canvas of the board's SVG file: the same lines with their pen widths, dots, rectangles,
// ellipses and texts on their brush-filled cells as the window shows, as vector shapes, sharp at
// any zoom. Coordinates are the window's pixels; lines and outlines run through the centres of
// the pixels the window paints, text cells and glyphs stand where the window puts them, in the
// installed face the window's text comes out in.
#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QSvgGenerator>
#include <string>

#include "platform/canvas.h"
#include "toolkit/board_font_cache.h"

namespace fieldlab::app {

class SvgCanvas : public platform::Canvas {
 public:
  // A picture of the part `view` of the window, at the window's 96 dpi.
  explicit SvgCanvas(QRect view, const QString& title = {}, const QString& description = {});
  ~SvgCanvas() override;

  // Ends the drawing and gives the SVG document.
  QByteArray Finish();

 protected:
  void DrawLine(platform::Point from, platform::Point to) override;
  void DrawRectangle(int x1, int y1, int x2, int y2) override;
  void DrawEllipse(int x1, int y1, int x2, int y2) override;
  int DrawText(int x, int y, const std::string& text) override;

 private:
  struct FontEntry {
    QFont drawn;           // the installed face, named so that a viewer finds it
    QFontMetrics metrics;  // as the window measures it, so cells have the window's widths
  };
  FontEntry& CurrentFont();
  void UseShapePen();
  // Draws the lines joined so far.
  void DrawRun();

  QBuffer buffer_;
  QSvgGenerator generator_;
  QPainter painter_;
  QImage reference_;  // a raster device at the window's density, for the metrics
  QPolygonF run_;     // connected lines in one pen, not yet drawn
  QPen run_pen_;
  BoardFontCache<FontEntry> fonts_;
};

}  // namespace fieldlab::app
