// SPDX-License-Identifier: MIT
#pragma once
// The board as an SVG document: the same lines with their pen widths, dots, rectangles,
// ellipses and texts on their brush-filled cells as the page shows, as vector shapes. Lines
// and outlines run through the centres of the pixels the board's canvas paints; text cells have
// the widths the page's fonts give them.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/raster_canvas.h"
#include "session/session.h"

namespace fieldlab::web {

class SvgCanvas : public platform::Canvas {
 public:
  // A picture of the part `view` of the client area.
  SvgCanvas(platform::PixelRect view, const std::string& title, const std::string& description);
  // Ends the drawing and gives the document.
  std::string Finish();

 protected:
  void DrawLine(platform::Point from, platform::Point to) override;
  void DrawRectangle(int x1, int y1, int x2, int y2) override;
  void DrawEllipse(int x1, int y1, int x2, int y2) override;
  int DrawText(int x, int y, const std::string& text) override;

 private:
  struct Metrics {
    int advance = 0;
    int height = 0;
    int ascent = 0;
  };
  const Metrics& Measure(const std::string& text);
  void EndRun();

  std::string out_;
  // Connected thin or wide lines in one pen, not yet written: a force line of a thousand steps
  // is one polyline.
  std::vector<platform::Point> run_;
  platform::PenState run_pen_;
  std::map<std::tuple<std::string, int, std::string>, Metrics> measured_;
};

// The redraw of the session's field on the SVG canvas: it solves as every redraw does, and its
// errors propagate.
std::string BoardSvg(session::Session& session, platform::PixelRect view, const std::string& title);

// The first line printed under the board: fa, e and the number of lines, as typed.
std::string ValuesLine(const field::Controls& controls);

}  // namespace fieldlab::web
