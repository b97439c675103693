// SPDX-License-Identifier: MIT
#pragma once
// The board as a picture to keep: which part of the window it is, its pixels, its SVG document,
// and the safe writing of the files they go to.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "field/controls.h"
#include "files/output_files.h"
#include "session/session.h"

namespace fieldlab::app {

// The board: the band every redraw paints over first (the cross with the margin down to row 0,
// across the window), as far as it lies in a client area of this size. Window pixels.
QRect BoardRect(QSize client);

// The board's pixels as the window shows them, at the density of the surface.
QImage BoardImage(const QImage& surface);

// The redraw run on the SVG canvas for the board of a client area of this size. It solves as
// every redraw does; its errors propagate and no document comes of it.
QByteArray BoardSvg(field::State& state, const field::Colours& colours,
                    const field::Controls& controls, QSize client);
// The same for the session's field, colours and inputs, with the marks when they are shown.
QByteArray BoardSvg(session::Session& session, QSize client);

// The line of the inputs a picture carries: the values of fa and e, the number of lines.
QString ValuesLine(const field::Controls& controls);

QByteArray PngDocument(const QImage& image);

enum class PictureFormat { Png, Svg };
// By the name's ending, in any case; nothing for another ending.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// Writes the file where path points (see WriteUserFile): a regular file through a temporary one
// beside it that is then renamed over it, so a failure leaves an old file as it was. Raises
// platform::IoError that names the file and says in Russian why.
void WriteFileSafely(const QString& path, const QByteArray& data, Writer writer = Writer::kWindow);

}  // namespace fieldlab::app
