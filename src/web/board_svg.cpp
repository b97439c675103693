// SPDX-License-Identifier: MIT
#include "web/board_svg.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "web/system_colours.h"

// Advance, cell height and ascent of a text in the page's font, at 1:1.
EM_JS(void, fl_page_measure_text, (const char* font, int points, const char* text, int length, int* out), {
  const m = Module.fieldlabPage.measureText(UTF8ToString(font), points,
                                            new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
  HEAP32[out >> 2] = m.advance;
  HEAP32[(out >> 2) + 1] = m.height;
  HEAP32[(out >> 2) + 2] = m.ascent;
});

namespace fieldlab::web {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 50.5 is written "50.5" and 3.0 as
// "3".
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Text as XML character data; the controls XML does not allow are shown as U+FFFD.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // The cast matters where char is signed: the bytes of a multibyte UTF-8 letter would be
        // negative there, count as below 0x20 and be replaced. As unsigned they are 0x80 or more
        // and pass unchanged.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          out += "\xEF\xBF\xBD";
        } else {
          out += c;
        }
    }
  }
  return out;
}

// CssColour returns its one static buffer, which the next call overwrites. The copy into a string
// lets one expression use two colours, such as a fill and a stroke.
std::string Colour(platform::TColor colour) {
  return CssColour(colour);
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

}  // namespace

// Leaves the svg element open for the shapes; Finish closes it. The viewBox starts at the view's
// own corner, so shapes are written in board coordinates without shifting: a view at (200, 100) of
// 270 by 270 gives "200 100 270 270".
SvgCanvas::SvgCanvas(platform::PixelRect view, const std::string& title,
                     const std::string& description) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         std::to_string(view.width) + "\" height=\"" + std::to_string(view.height) +
         "\" viewBox=\"" + std::to_string(view.x) + ' ' + std::to_string(view.y) + ' ' +
         std::to_string(view.width) + ' ' + std::to_string(view.height) + "\">\n<title>" +
         Escaped(title) + "</title>\n<desc>" + Escaped(description) + "</desc>\n";
}

std::string SvgCanvas::Finish() {
  // The last lines drawn may still be waiting in run_. The closing tag goes on the returned copy
  // and not into out_.
  EndRun();
  return out_ + "</svg>\n";
}

// Writes the waiting lines as one polyline and empties the run. SVG paints elements in document
// order, so each shape that isn't a line calls this before adding itself; otherwise lines drawn
// earlier would land on top of it.
void SvgCanvas::EndRun() {
  if (run_.size() >= 2) {
    const int width = std::max(1, run_pen_.width);
    out_ += "<polyline fill=\"none\" stroke=\"" + Colour(run_pen_.color) + "\" stroke-width=\"" +
            std::to_string(width) + "\" stroke-linecap=\"" + (width == 1 ? "butt" : "round") +
            "\" stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < run_.size(); ++i) {
      if (i > 0) out_ += ' ';
      // SVG coordinates lie on the edges between pixels: pixel 50 spans 50 to 51, and its centre
      // is 50.5.
      out_ += Number(run_[i].x + 0.5) + ',' + Number(run_[i].y + 0.5);
    }
    out_ += "\"/>\n";
  }
  run_.clear();
}

void SvgCanvas::DrawLine(platform::Point from, platform::Point to) {
  const platform::PenState pen = State().pen;
  const int width = std::max(1, pen.width);
  if (from == to) {
    // As on the board: a thin line of no length leaves nothing, a wide one a round dot.
    if (width == 1) return;
    // The dot must follow the lines drawn before it. It also leaves the run empty, so the next
    // line starts a new polyline. A pen of width 4 at (80, 250) gives a circle at 80.5, 250.5 with
    // radius 2.
    EndRun();
    out_ += "<circle fill=\"" + Colour(pen.color) + "\" cx=\"" + Number(from.x + 0.5) +
            "\" cy=\"" + Number(from.y + 0.5) + "\" r=\"" + Number(width / 2.0) + "\"/>\n";
    return;
  }
  // A line joins the run only if it starts where the last one ended and has the same pen:
  // (50,280)-(200,280) and (200,280)-(200,190) make one polyline of three points. EndRun has to
  // come before run_ and run_pen_ are set, because it writes the old points with the old pen.
  if (run_.empty() || !(run_.back() == from) || !(pen == run_pen_)) {
    EndRun();
    run_ = {from};
    run_pen_ = pen;
  }
  run_.push_back(to);
}

namespace {

// The outline through the centres of the pixels the board outlines: the box's corners in any
// order, its right and bottom edges left out.
std::string Outline(int x1, int y1, int x2, int y2, bool ellipse) {
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  // From the first painted pixel's centre to the last is one less than their number. Corners (0,
  // 400) and (800, 100) give x 0.5, y 100.5, width 799 and height 299; as an ellipse, the centre
  // is 400, 250.
  const double width = std::max(x1, x2) - left - 1;
  const double height = std::max(y1, y2) - top - 1;
  if (ellipse) {
    return "cx=\"" + Number(left + 0.5 + width / 2) + "\" cy=\"" + Number(top + 0.5 + height / 2) +
           "\" rx=\"" + Number(std::max(0.0, width / 2)) + "\" ry=\"" +
           Number(std::max(0.0, height / 2)) + '"';
  }
  // A box with no extent gives -1 here, and SVG takes no negative sizes, hence the clamp to 0.
  return "x=\"" + Number(left + 0.5) + "\" y=\"" + Number(top + 0.5) + "\" width=\"" +
         Number(std::max(0.0, width)) + "\" height=\"" + Number(std::max(0.0, height)) + '"';
}

}  // namespace

void SvgCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  EndRun();
  out_ += "<rect fill=\"" + Colour(State().brush) + "\" stroke=\"" + Colour(State().pen.color) +
          "\" stroke-width=\"" + std::to_string(std::max(1, State().pen.width)) +
          "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\" " +
          Outline(x1, y1, x2, y2, false) + "/>\n";
}

void SvgCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  EndRun();
  out_ += "<ellipse fill=\"" + Colour(State().brush) + "\" stroke=\"" + Colour(State().pen.color) +
          "\" stroke-width=\"" + std::to_string(std::max(1, State().pen.width)) + "\" " +
          Outline(x1, y1, x2, y2, true) + "/>\n";
}

// Asks the page once for each face, size and text, then answers from the map. The returned
// reference stays good while later texts are added, because a std::map doesn't move its elements.
const SvgCanvas::Metrics& SvgCanvas::Measure(const std::string& text) {
  const platform::FontState& font = State().font;
  const auto key = std::make_tuple(font.name, font.size, text);
  auto found = measured_.find(key);
  if (found == measured_.end()) {
    int out[3] = {0, 0, 0};
    fl_page_measure_text(font.name.c_str(), font.size, text.data(), static_cast<int>(text.size()),
                         out);
    found = measured_.emplace(key, Metrics{out[0], out[1], out[2]}).first;
  }
  return found->second;
}

int SvgCanvas::DrawText(int x, int y, const std::string& text) {
  // The cell's rectangle goes out before the text, which is painted over it.
  EndRun();
  const Metrics& m = Measure(text);
  // The size is in points and SVG wants pixels at 96 to the inch, rounded to the nearest: 8 points
  // give (768 + 36) / 72 = 11. The y passed in is the top of the cell, while SVG places text by
  // its baseline, so the ascent is added.
  const platform::FontState& font = State().font;
  out_ += "<rect fill=\"" + Colour(State().brush) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
          std::to_string(y) + "\" width=\"" + std::to_string(m.advance) + "\" height=\"" +
          std::to_string(m.height) + "\"/>\n";
  // The face the page's texts come out in, named so that a viewer finds it installed.
  out_ += "<text fill=\"" + Colour(font.color) +
          "\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"" +
          std::to_string(m.height > 0 ? (font.size * 96 + 36) / 72 : 0) +
          "\" xml:space=\"preserve\" x=\"" + std::to_string(x) + "\" y=\"" +
          std::to_string(y + m.ascent) + "\">" + Escaped(text) + "</text>\n";
  return m.advance;
}

std::string ValuesLine(const field::Controls& controls) {
  return "потенциал fa = " + Trimmed(controls.bus_potential) + " В,   точность e = " +
         Trimmed(controls.accuracy) + ",   кол-во линий: " + Trimmed(controls.line_count);
}

std::string BoardSvg(session::Session& session, platform::PixelRect view,
                     const std::string& title) {
  // If the redraw throws, the canvas goes with the stack and no partial document is returned.
  SvgCanvas canvas(view, title, ValuesLine(session.Inputs()));
  session.DrawOn(canvas);  // the marks of the measured points too, when they are shown
  return canvas.Finish();
}

}  // namespace fieldlab::web
