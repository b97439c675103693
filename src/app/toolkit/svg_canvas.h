// SPDX-License-Identifier: MIT
#pragma once
// The canvas of the board's SVG file: the vector canvas on an SVG document, in the window's
// pixels.
#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QSvgGenerator>

#include "toolkit/vector_canvas.h"

namespace fieldlab::app {

// The document, made before the canvas that draws on its painter.
class SvgDocument {
 protected:
  SvgDocument(QRect view, const QString& title, const QString& description);

  QBuffer buffer_;
  QSvgGenerator generator_;
  QPainter painter_;
};

class SvgCanvas : private SvgDocument, public VectorCanvas {
 public:
  // A picture of the part `view` of the window, at the window's 96 dpi.
  explicit SvgCanvas(QRect view, const QString& title = {}, const QString& description = {});

  // Ends the drawing and gives the SVG document.
  QByteArray Finish();
};

}  // namespace fieldlab::app
