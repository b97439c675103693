// SPDX-License-Identifier: MIT
#pragma once
// The board's canvas as device pixels: a buffer of 32-bit pixels that stands for the window's
// client area, painted by the program's own rasteriser. A face shows the buffer (the Qt window,
// a web page's ImageData) and supplies what depends on it: the pixel value of each colour and
// the glyphs of its fonts.
//
// The canvas follows the rules the picture code relies on (lines without their end pixel,
// rectangles and ellipses without their right and bottom edges, text on a cell filled with the
// brush), without antialiasing, and draws each shape with exactly the device pixels the Qt
// raster engine gives it under the same pen.
//
// On a denser screen the buffer holds `ratio` device pixels each way for each pixel of the
// picture. Coordinates stay those of the picture; each of its pixels becomes a block of device
// pixels, a line is as many device pixels wide as its width in picture pixels and follows the
// same rules in device pixels, and texts are laid out by the face at the device size in the
// cells they have at 1:1.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace fieldlab::platform {

// Columns x .. x + width - 1 and rows y .. y + height - 1.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The value the face's buffer holds for a colour: 0xffRRGGBB for a Qt RGB32 image, RGBA bytes
// for an HTML ImageData. System colours come from the face's palette.
class PixelColours {
 public:
  virtual ~PixelColours() = default;
  virtual std::uint32_t PixelOf(TColor color) = 0;
};

// A text as the face's font lays it out.
struct LaidOutText {
  int advance = 0;            // picture pixels from the left of the cell to where the pen goes
  int height = 0;             // the cell's height in picture pixels
  std::vector<Point> pixels;  // the glyphs' device pixels, from the cell's top-left corner
};

class TextFace {
 public:
  virtual ~TextFace() = default;
  // `text` (UTF-8) in the face named `font_name` at `points`, rendered without antialiasing at
  // `ratio` device pixels for each picture pixel.
  virtual LaidOutText LayOut(const std::string& font_name, int points, const std::string& text,
                             int ratio) = 0;
};

class RasterCanvas : public Canvas {
 public:
  // The densest screen drawn as such; a face scales the picture up beyond it.
  static constexpr int kMaxRatio = 4;

  // A picture of width x height pixels at `ratio` (clamped to 1 .. kMaxRatio), blank in the
  // button-face colour.
  RasterCanvas(int width, int height, int ratio, std::unique_ptr<PixelColours> colours,
               std::unique_ptr<TextFace> text);
  ~RasterCanvas() override;
  RasterCanvas(const RasterCanvas&) = delete;
  RasterCanvas& operator=(const RasterCanvas&) = delete;

  // The picture's size in its own pixels, and the whole number of device pixels that each of
  // them spans each way.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Ratio() const { return ratio_; }

  // The buffer: DeviceHeight() rows of Stride() pixels, the first DeviceWidth() of them drawn.
  int DeviceWidth() const { return width_ * ratio_; }
  int DeviceHeight() const { return height_ * ratio_; }
  std::ptrdiff_t Stride() const { return DeviceWidth(); }
  const std::uint32_t* Pixels() const { return pixels_; }
  std::uint32_t PixelAt(int x, int y) const { return pixels_[y * Stride() + x]; }
  // The buffer for a face that shows it without a copy. While anyone holds it, the next drawing
  // goes into a copy, so that what they hold stays as it was.
  std::shared_ptr<const std::vector<std::uint32_t>> SharePixels() const { return store_; }

  // A new size; what was drawn stays where it was, new parts are blank.
  void Resize(int width, int height);
  // A new density; what was drawn is kept, scaled to it (each device pixel takes the old one
  // under its centre, the upper left one where the centre falls between them).
  void SetRatio(int ratio);
  // Limits the drawing to a set of rectangles in picture pixels, as a repaint of part of a
  // window does; nullopt lifts it.
  void SetClip(std::optional<std::vector<PixelRect>> rects);
  // Paints rectangles of the picture in a colour regardless of the pen and brush (within the
  // clip).
  void Fill(const std::vector<PixelRect>& rects, TColor color);
  // Ends one pass of drawing: system colours are asked for afresh in the next.
  void Flush();

 protected:
  void DrawLine(Point from, Point to) override;
  void DrawRectangle(int x1, int y1, int x2, int y2) override;
  void DrawEllipse(int x1, int y1, int x2, int y2) override;
  int DrawText(int x, int y, const std::string& text) override;

 public:
  // A run of device pixels in one row, in the pen's colour or the brush's: the rasteriser
  // paints each shape as a list of them, in order.
  struct Span {
    std::int64_t y = 0;
    std::int64_t x = 0;
    std::int64_t length = 0;
    bool pen = true;
  };

 private:
  // An ellipse drawn once, as runs from the top-left device pixel of its box: the graph paper's
  // many small marks all look alike.
  using EllipseStamp = std::vector<Span>;
  using FontTexts = std::unordered_map<std::string, LaidOutText>;

  std::uint32_t Colour(TColor color);
  void Own();
  void Blank(std::vector<std::uint32_t>& store) const;
  void UpdateDeviceClip();
  void PaintSpan(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t pixel);
  void PaintSpans(const std::vector<Span>& spans, std::uint32_t pen, std::uint32_t brush,
                  std::int64_t dx = 0, std::int64_t dy = 0);
  const EllipseStamp& StampFor(int width, int height, int pen_width);
  FontTexts& CurrentFont();

  int width_ = 0;
  int height_ = 0;
  int ratio_ = 1;
  std::unique_ptr<PixelColours> colours_;
  std::unique_ptr<TextFace> text_;
  std::shared_ptr<std::vector<std::uint32_t>> store_;
  std::uint32_t* pixels_ = nullptr;
  std::optional<std::vector<PixelRect>> clip_;  // picture pixels
  std::vector<PixelRect> device_clip_;          // device pixels, each within the buffer
  PixelRect device_clip_bounds_;                // around them all
  std::vector<std::pair<TColor, std::uint32_t>> pass_colours_;  // system colours this pass
  std::map<std::tuple<int, int, int>, EllipseStamp> stamps_;    // box width, height, pen width
  std::map<std::pair<std::string, int>, FontTexts> fonts_;      // face name, points
  FontTexts* last_font_ = nullptr;                              // the one asked for last
  std::pair<std::string, int> last_font_key_;
  std::vector<Span> spans_;  // the shape being drawn, kept for its storage
};

}  // namespace fieldlab::platform
