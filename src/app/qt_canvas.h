// SPDX-License-Identifier: MIT
#pragma once
// The main window's canvas on Qt: a persistent image that stands for the client area. Drawing
// follows the rules the picture code relies on (lines without their end pixel, rectangles and
// ellipses without their right and bottom edges, text on a cell filled with the brush), with
// antialiasing off. System colours are looked up in the application palette when drawn.
//
// On a denser screen the image holds that many device pixels for each pixel of the picture and
// carries the ratio (QImage::devicePixelRatio). Coordinates stay those of the picture; each of its
// pixels becomes a block of device pixels, a line is as many device pixels wide as its width in
// picture pixels and follows the same rules in device pixels, and texts are rendered at the
// device size in the cells they have at 1:1.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/board_font_cache.h"
#include "platform/canvas.h"

namespace fieldlab::app {

// The colour a TColor draws with: a system colour by its index from the palette (black for an
// unknown index), any other value as the RGB of its low three bytes.
QColor ResolveColor(platform::TColor color);
QColor ResolveColor(platform::TColor color, const QPalette& palette);

class QtCanvas : public platform::Canvas {
 public:
  explicit QtCanvas(QSize size, qreal device_pixel_ratio = 1);
  ~QtCanvas() override;

  // The picture as drawn so far (finishes pending drawing first), in device pixels.
  const QImage& Image();
  // The size in the picture's own pixels.
  QSize Size() const { return size_; }

  // A new size for the client area; what was drawn stays where it was, new parts are blank.
  void Resize(QSize size);
  // The density of the screen the picture is shown on. A fractional one is drawn at the next whole
  // ratio (the screen scales it down); what was drawn is kept, scaled to the new density.
  void SetDevicePixelRatio(qreal ratio);
  // The whole number of device pixels a picture pixel spans each way.
  int DevicePixelRatio() const { return ratio_; }
  // Limits the drawing to a region, as a repaint of part of a window does; nullopt lifts it.
  void SetClip(const std::optional<QRegion>& region);
  // Paints a region in a colour regardless of the pen and brush (the window's own background).
  void Fill(const QRegion& region, platform::TColor color);
  // Ends the drawing of one pass so the image can be shown.
  void Flush();

 protected:
  void DrawLine(platform::Point from, platform::Point to) override;
  void DrawRectangle(int x1, int y1, int x2, int y2) override;
  void DrawEllipse(int x1, int y1, int x2, int y2) override;
  int DrawText(int x, int y, const std::string& text) override;

 private:
  // A text laid out once: the same numbers come back at every redraw.
  struct LaidOutText {
    QList<QGlyphRun> runs;
    int advance = 0;
    std::vector<QPoint> pixels;  // the glyphs' device pixels, from the cell's top-left corner
  };
  // The device pixels of a small ellipse drawn once, from the top-left corner of its box: at a
  // higher density Qt draws an ellipse as a curve, dear for the many small marks of a redraw.
  struct EllipseStamp {
    std::vector<QPoint> pen;
    std::vector<QPoint> brush;
  };
  struct FontEntry {
    QFont font;
    QFontMetrics metrics;
    QHash<QString, LaidOutText> texts;
  };

  QPainter& Painter();
  FontEntry& CurrentFont();
  QPen ShapePen();
  LaidOutText LayOut(FontEntry& entry, const QString& text);
  const EllipseStamp& StampFor(QSize box, int pen_width);
  // A colour as drawn in this pass (the palette is read once per pass).
  QColor Color(platform::TColor color);

  // A region of the picture in device pixels.
  QRegion ToDevice(const QRegion& region) const;

  QSize size_;
  int ratio_ = 1;
  QImage image_;  // while a painter is open its ratio is 1, so that it paints in device pixels
  std::unique_ptr<QPainter> painter_;
  std::optional<QRegion> clip_;
  std::optional<QPalette> palette_;
  BoardFontCache<FontEntry> fonts_;
  std::map<std::tuple<int, int, int>, EllipseStamp> stamps_;  // box width, height, pen width
};

}  // namespace fieldlab::app
