// SPDX-License-Identifier: MIT
#include "toolkit/svg_canvas.h"

namespace fieldlab::app {

SvgDocument::SvgDocument(QRect view, const QString& title, const QString& description) {
  // Room for a board with every overlay, so the document is not moved while it grows.
  buffer_.buffer().reserve(1 << 20);
  buffer_.open(QIODevice::WriteOnly);
  generator_.setOutputDevice(&buffer_);
  generator_.setResolution(96);
  generator_.setSize(view.size());
  generator_.setViewBox(view);
  generator_.setTitle(title);
  generator_.setDescription(description);
  painter_.begin(&generator_);
}

SvgCanvas::SvgCanvas(QRect view, const QString& title, const QString& description)
    : SvgDocument(view, title, description), VectorCanvas(SvgDocument::painter_) {}

QByteArray SvgCanvas::Finish() {
  Flush();
  if (SvgDocument::painter_.isActive()) SvgDocument::painter_.end();
  return buffer_.data();
}

}  // namespace fieldlab::app
