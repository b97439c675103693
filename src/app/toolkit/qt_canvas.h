// SPDX-License-Identifier: MIT
#pragma once
// The main window's canvas on Qt: the core's raster canvas, whose buffer stands for the client
// area and is shown as a QImage without a copy, with Qt's fonts for its texts and the
// application palette for the system colours (looked up once per pass).
//
// On a denser screen the image holds that many device pixels for each pixel of the picture and
// carries the ratio (QImage::devicePixelRatio). Coordinates stay those of the picture; see
// platform/raster_canvas.h for how shapes and texts are drawn at a higher density.
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRegion>
#include <QSize>
#include <optional>
#include <vector>

#include "platform/raster_canvas.h"

namespace fieldlab::app {

// The colour a TColor draws with: a system colour by its index from the palette (black for an
// unknown index), any other value as the RGB of its low three bytes.
QColor ResolveColor(platform::TColor color);
QColor ResolveColor(platform::TColor color, const QPalette& palette);

// The rectangles of a region, for the raster canvas.
std::vector<platform::PixelRect> PixelRects(const QRegion& region);

class QtCanvas : public platform::RasterCanvas {
 public:
  explicit QtCanvas(QSize size, qreal device_pixel_ratio = 1);

  // The picture as drawn so far, in device pixels. It shares the canvas's pixels until the
  // canvas draws again while the image is still held, which then draws into a copy.
  QImage Image();
  // The size in the picture's own pixels.
  QSize Size() const { return QSize(Width(), Height()); }

  // A new size for the client area; what was drawn stays where it was, new parts are blank.
  void Resize(QSize size);
  // The density of the screen the picture is shown on. A fractional one is drawn at the next whole
  // ratio (the screen scales it down); what was drawn is kept, scaled to the new density.
  void SetDevicePixelRatio(qreal ratio);
  // The whole number of device pixels a picture pixel spans each way.
  int DevicePixelRatio() const { return Ratio(); }
  // Limits the drawing to a region, as a repaint of part of a window does; nullopt lifts it.
  void SetClip(const std::optional<QRegion>& region);
  // Paints a region in a colour regardless of the pen and brush (the window's own background).
  void Fill(const QRegion& region, platform::TColor color);
};

}  // namespace fieldlab::app
