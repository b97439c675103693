// SPDX-License-Identifier: MIT
#pragma once
// The board as vector shapes on a painter whose coordinates are the window's pixels: the same
// lines with their pen widths, dots, rectangles, ellipses and texts on their brush-filled cells
// as the window shows, sharp at any zoom. Lines and outlines run through the centres of the
// pixels the window paints, text cells and glyphs stand where the window puts them, in the
// installed face the window's text comes out in. The SVG file draws through it, and so does the
// printed sheet, where a world transform puts the board at its scale.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <string>

#include "platform/canvas.h"
#include "toolkit/board_font_cache.h"

namespace fieldlab::app {

class VectorCanvas : public platform::Canvas {
 public:
  // The painter stays the caller's and must outlive the drawing.
  explicit VectorCanvas(QPainter& painter);

  // Draws the lines joined so far: before the painter ends.
  void Flush();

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

  QPainter& painter_;
  QImage reference_;  // a raster device at the window's density, for the metrics
  QPolygonF run_;     // connected lines in one pen, not yet drawn
  QPen run_pen_;
  BoardFontCache<FontEntry> fonts_;
};

}  // namespace fieldlab::app
