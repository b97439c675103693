// SPDX-License-Identifier: MIT
#include "toolkit/qt_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QTextLine>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/board_font_cache.h"
#include "toolkit/fonts.h"

namespace fieldlab::app {

using platform::TColor;

namespace {

// The palette role standing in for each Windows system colour index.
std::optional<QColor> SystemColorFromPalette(unsigned index, const QPalette& palette) {
  auto role = [&](QPalette::ColorRole r) { return palette.color(QPalette::Active, r); };
  switch (index) {
    case 0:  // scroll bar
      return role(QPalette::Button);
    case 1:   // desktop
    case 12:  // application workspace
      return role(QPalette::Dark);
    case 2:   // active caption
    case 13:  // highlight
    case 27:  // gradient of the active caption
    case 29:  // menu highlight
      return role(QPalette::Highlight);
    case 3:   // inactive caption
    case 28:  // gradient of the inactive caption
      return role(QPalette::Mid);
    case 4:   // menu
    case 15:  // button face: the window's own background
    case 30:  // menu bar
      return role(QPalette::Window);
    case 5:  // window
      return role(QPalette::Base);
    case 6:   // window frame
    case 21:  // 3D dark shadow
      return role(QPalette::Shadow);
    case 7:  // menu text
    case 8:  // window text
      return role(QPalette::WindowText);
    case 9:   // caption text
    case 14:  // highlighted text
      return role(QPalette::HighlightedText);
    case 10:  // active border
    case 11:  // inactive border
      return role(QPalette::Button);
    case 16:  // button shadow
      return role(QPalette::Dark);
    case 17:  // grey text
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:  // button text
      return role(QPalette::ButtonText);
    case 19:  // inactive caption text
      return palette.color(QPalette::Inactive, QPalette::WindowText);
    case 20:  // button highlight
      return role(QPalette::Light);
    case 22:  // 3D light
      return role(QPalette::Midlight);
    case 23:  // tooltip text
      return role(QPalette::ToolTipText);
    case 24:  // tooltip background
      return role(QPalette::ToolTipBase);
    case 26:  // hot-tracked item
      return role(QPalette::Link);
    default:
      return std::nullopt;
  }
}

int WholeRatio(qreal ratio) {
  // A ratio a hair above a whole one is that one, not the next.
  if (!(ratio > 1.01)) return 1;
  if (ratio >= platform::RasterCanvas::kMaxRatio) return platform::RasterCanvas::kMaxRatio;
  return static_cast<int>(std::ceil(ratio - 0.01));
}

QColor RgbColor(TColor color) {
  return QColor(static_cast<int>(platform::RedOf(color)),
                static_cast<int>(platform::GreenOf(color)),
                static_cast<int>(platform::BlueOf(color)));
}

// Pixels as QImage::Format_RGB32 holds them, system colours from the application palette.
class QtPixelColours : public platform::PixelColours {
 public:
  std::uint32_t PixelOf(TColor color) override {
    if (platform::IsSystemColor(color)) return ResolveColor(color).rgb();
    return 0xff000000u | platform::RedOf(color) << 16 | platform::GreenOf(color) << 8 |
           platform::BlueOf(color);
  }
};

// The board's texts in Qt's fonts, rendered without antialiasing into a mask of pixels.
class QtTextFace : public platform::TextFace {
 public:
  platform::LaidOutText LayOut(const std::string& font_name, int points, const std::string& text,
                               int ratio) override {
    platform::FontState wanted;
    wanted.name = font_name;
    wanted.size = points;
    FontEntry& entry = fonts_.Find(wanted, [this](const QFont& font) {
      return FontEntry{font, QFontMetrics(font, &device_)};
    });
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QTextLayout layout(qtext, entry.font, &device_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setNumColumns(static_cast<int>(qtext.size()) + 1);
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    platform::LaidOutText laid_out;
    laid_out.advance = entry.metrics.horizontalAdvance(qtext);
    laid_out.height = entry.metrics.height();
    // The glyphs are drawn without antialiasing, so they are a set of pixels; kept as offsets
    // from the top-left corner of the cell, with room for glyphs that reach past it. They are
    // rendered at the device size, laid out as at 1:1.
    constexpr int kMargin = 8;
    QImage mask(QSize(laid_out.advance + 2 * kMargin, laid_out.height + 2 * kMargin) * ratio,
                QImage::Format_RGB32);
    mask.fill(Qt::white);
    {
      QPainter painter(&mask);
      painter.scale(ratio, ratio);
      painter.setPen(Qt::black);
      for (const QGlyphRun& run : runs) painter.drawGlyphRun(QPointF(kMargin, kMargin), run);
    }
    const int margin = kMargin * ratio;
    for (int y = 0; y < mask.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      for (int x = 0; x < mask.width(); ++x) {
        if (qGray(row[x]) < 128) laid_out.pixels.push_back({x - margin, y - margin});
      }
    }
    return laid_out;
  }

 private:
  struct FontEntry {
    QFont font;
    QFontMetrics metrics;
  };
  QImage device_{1, 1, QImage::Format_RGB32};  // what the fonts are measured for
  BoardFontCache<FontEntry> fonts_;
};

}  // namespace

QColor ResolveColor(TColor color) {
  return ResolveColor(color, QGuiApplication::palette());
}

QColor ResolveColor(TColor color, const QPalette& palette) {
  if (platform::IsSystemColor(color)) {
    return SystemColorFromPalette(platform::SystemColorIndex(color), palette)
        .value_or(QColor(Qt::black));
  }
  return RgbColor(color);
}

std::vector<platform::PixelRect> PixelRects(const QRegion& region) {
  std::vector<platform::PixelRect> rects;
  rects.reserve(static_cast<std::size_t>(region.rectCount()));
  for (const QRect& rect : region) {
    rects.push_back({rect.x(), rect.y(), rect.width(), rect.height()});
  }
  return rects;
}

QtCanvas::QtCanvas(QSize size, qreal device_pixel_ratio)
    : RasterCanvas(size.width(), size.height(), WholeRatio(device_pixel_ratio),
                   std::make_unique<QtPixelColours>(), std::make_unique<QtTextFace>()) {}

QImage QtCanvas::Image() {
  Flush();
  if (DeviceWidth() == 0 || DeviceHeight() == 0) {
    QImage empty(DeviceWidth(), DeviceHeight(), QImage::Format_RGB32);
    empty.setDevicePixelRatio(Ratio());
    return empty;
  }
  // The image keeps the pixels alive for as long as any copy of it lives.
  using Held = std::shared_ptr<const std::vector<std::uint32_t>>;
  auto* held = new Held(SharePixels());
  QImage image(
      reinterpret_cast<const uchar*>(Pixels()), DeviceWidth(), DeviceHeight(),
      Stride() * static_cast<qsizetype>(sizeof(std::uint32_t)), QImage::Format_RGB32,
      [](void* info) { delete static_cast<Held*>(info); }, held);
  image.setDevicePixelRatio(Ratio());
  return image;
}

void QtCanvas::Resize(QSize size) {
  if (size == Size()) return;
  Flush();
  RasterCanvas::Resize(size.width(), size.height());
}

void QtCanvas::SetDevicePixelRatio(qreal ratio) {
  const int whole = WholeRatio(ratio);
  if (whole == Ratio()) return;
  Flush();
  SetRatio(whole);
}

void QtCanvas::SetClip(const std::optional<QRegion>& region) {
  if (region) {
    RasterCanvas::SetClip(PixelRects(*region));
  } else {
    RasterCanvas::SetClip(std::nullopt);
  }
}

void QtCanvas::Fill(const QRegion& region, TColor color) {
  RasterCanvas::Fill(PixelRects(region), color);
}

}  // namespace fieldlab::app
