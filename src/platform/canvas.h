// SPDX-License-Identifier: MIT
#pragma once
// The drawing surface of the main window as the picture code sees it: one pen, one brush, one
// font and one pen position that persist from one redraw to the next.
#include <string>

#include "platform/colors.h"

namespace fieldlab::platform {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct PenState {
  TColor color = clBlack;
  int width = 1;
  friend bool operator==(const PenState&, const PenState&) = default;
};

// The faces the program names: the window's own, and the one of the point numbers.
inline constexpr const char* kWindowFontName = "MS Sans Serif";
inline constexpr const char* kPointNumberFontName = "Arial";

struct FontState {
  std::string name = kWindowFontName;
  int size = 8;  // points, drawn as at 96 dpi
  TColor color = clWindowText;
  friend bool operator==(const FontState&, const FontState&) = default;
};

// A fresh canvas: pen black of width 1, brush white, font "MS Sans Serif" 8 pt in the
// window-text colour.
struct CanvasState {
  PenState pen;
  TColor brush = clWhite;
  FontState font;
  Point pen_pos;
  friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  void SetPenColor(TColor color) { state_.pen.color = color; }
  void SetPenWidth(int width) { state_.pen.width = width; }
  void SetBrushColor(TColor color) { state_.brush = color; }
  void SetFontName(const std::string& name) { state_.font.name = name; }
  void SetFontSize(int points) { state_.font.size = points; }
  void SetFontColor(TColor color) { state_.font.color = color; }
  const CanvasState& State() const { return state_; }
  Point PenPos() const { return state_.pen_pos; }

  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), without its end pixel; the pen moves there.
  void LineTo(int x, int y);
  // Outlined with the pen, filled with the brush; the right and bottom edges are excluded.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The ellipse inscribed in the box, outlined with the pen, filled with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  // The text with its top-left corner at (x, y) in the font, on a cell filled with the brush;
  // the pen is left at the right end of the text, same y.
  void TextOut(int x, int y, const std::string& text);

 protected:
  virtual void OnMoveTo(Point) {}
  virtual void DrawLine(Point from, Point to) = 0;
  virtual void DrawRectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void DrawEllipse(int x1, int y1, int x2, int y2) = 0;
  // Paints the text and returns its width in pixels.
  virtual int DrawText(int x, int y, const std::string& text) = 0;

 private:
  CanvasState state_;
};

}  // namespace fieldlab::platform
