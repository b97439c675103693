// SPDX-License-Identifier: MIT
#include "files/picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "field/geometry.h"
#include "picture/redraw.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "toolkit/svg_canvas.h"
#include "toolkit/texts.h"

namespace fieldlab::app {

namespace {

// Cuts the board out of the window's area and turns it into PNG or SVG bytes, which are then
// written to a named file. Both formats take their region from BoardRect, so they show the same
// part of the window. An empty region is an error and not an empty picture: the SVG path throws at
// once, while the pixel path passes a null image on, for PngDocument to refuse.
constexpr const char* kNothingToDraw = "Поле не видно в окне: рисовать нечего";

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

}  // namespace

// The corners may come in either order, hence min and max. A QRect made from two points includes
// both, so 1 is taken off the far edges: x from 0 to 600 gives the columns 0 to 599. A client area
// that misses the band gives an empty rectangle.
QRect BoardRect(QSize client) {
  const field::Corners band = field::kClearedBand;
  // The band is drawn as a rectangle, whose right and bottom edges it does not cover.
  const QRect painted(QPoint(std::min(band.x1, band.x2), std::min(band.y1, band.y2)),
                      QPoint(std::max(band.x1, band.x2) - 1, std::max(band.y1, band.y2) - 1));
  return painted & QRect(QPoint(0, 0), client);
}

QImage BoardImage(const QImage& surface) {
  const qreal density = surface.devicePixelRatio();
  const QRect board = BoardRect(surface.deviceIndependentSize().toSize());
  // (A null rectangle would copy the whole image.)
  if (board.isEmpty()) return QImage();
  // The board is in window pixels, the image in device pixels: at a density of 1.5 a left edge of
  // 10 becomes 15 and a width of 600 becomes 900.
  const QRect pixels(QPoint(qRound(board.left() * density), qRound(board.top() * density)),
                     QSize(qRound(board.width() * density), qRound(board.height() * density)));
  QImage image = surface.copy(pixels);
  image.setDevicePixelRatio(density);
  return image;
}

namespace {

// The document is finished after draw returns, so an error thrown while drawing leaves no partial
// SVG.
template <typename Draw>
QByteArray SvgOfBoard(const field::Controls& controls, QSize client, Draw draw) {
  const QRect board = BoardRect(client);
  if (board.isEmpty()) throw platform::Error(kNothingToDraw);
  SvgCanvas canvas(board, Text(platform::kApplicationTitle), ValuesLine(controls));
  draw(canvas);
  return canvas.Finish();
}

}  // namespace

QByteArray BoardSvg(field::State& state, const field::Colours& colours,
                    const field::Controls& controls, QSize client) {
  return SvgOfBoard(controls, client, [&](SvgCanvas& canvas) {
    picture::Redraw(state, colours, controls, canvas);
  });
}

QByteArray BoardSvg(session::Session& session, QSize client) {
  // The marks of the measured points too, when they are shown, as the window shows them.
  return SvgOfBoard(session.Inputs(), client, [&](SvgCanvas& canvas) { session.DrawOn(canvas); });
}

QString ValuesLine(const field::Controls& controls) {
  // The three values are filled in together, so a percent sign typed into one input is not taken
  // for the place of another.
  return Text("потенциал fa = %1 В,   точность e = %2,   кол-во линий: %3")
      .arg(QString::fromStdString(controls.bus_potential).trimmed(),
           QString::fromStdString(controls.accuracy).trimmed(),
           QString::fromStdString(controls.line_count).trimmed());
}

QByteArray PngDocument(const QImage& image) {
  if (image.isNull()) throw platform::Error(kNothingToDraw);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw platform::IoError("Не удалось закодировать рисунок PNG");
  return buffer.data();
}

std::optional<PictureFormat> PictureFormatOf(const QString& path) {
  // Only what follows the last dot counts: "board.PNG" is a PNG, "board.svg.bak" is neither.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QStringLiteral("png")) return PictureFormat::Png;
  if (suffix == QStringLiteral("svg")) return PictureFormat::Svg;
  return std::nullopt;
}

void WriteFileSafely(const QString& path, const QByteArray& data, Writer writer) {
  try {
    // The view borrows the array's bytes for the length of the call; nothing is copied here.
    WriteUserFile(path, std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                  writer);
  } catch (const report::WriteError& error) {
    throw platform::IoError(
        Text("Файл «%1» не записан: %2").arg(Shown(path), WhyNotWritten(error)).toStdString());
  }
}

}  // namespace fieldlab::app
