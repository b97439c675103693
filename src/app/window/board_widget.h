// SPDX-License-Identifier: MIT
#pragma once
// The board: the window's client area under its controls, drawn on a persistent surface. A
// redraw started by a control draws into the surface and shows it at once; a paint from the
// system runs the full redraw (the window's FormPaint) before showing the surface, except where
// the painting protocol says that the surface alone is to be shown.
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>

#include "toolkit/qt_canvas.h"
#include "window/paint_protocol.h"

namespace fieldlab::session {
class Session;
}

namespace fieldlab::app {

class BoardWidget : public QWidget {
 public:
  struct Handlers {
    std::function<void(const QRegion&)> paint;  // FormPaint: the full redraw of a part
    std::function<void(QMouseEvent*)> press, release;
    // Where the mouse is now on the board, or nothing once it has left.
    std::function<void(std::optional<QPoint>)> pointer;
  };

  BoardWidget(session::Session& session, QSize client, QWidget* parent);
  void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

  QtCanvas& Surface() { return surface_; }
  PaintProtocol& Protocol() { return protocol_; }
  // The readout line over the board: a paint within it may only show the surface.
  void SetReadoutArea(const QRect& area) { readout_area_ = area; }
  // The whole text of the readout line where the line shows only part of it; shown as the
  // board's tooltip over the line (the line itself lets the mouse through to the board).
  void SetReadoutTip(const QString& tip) { readout_tip_ = tip; }
  const QString& ReadoutTip() const { return readout_tip_; }

  // What the last drawing put on the surface, shown now.
  void ShowSurface();
  // The full redraw of a part of the board for a paint from the system: as a system repaint
  // does, the part is cleared to the window's colour and the redraw reaches only that part. A
  // failure is reported after the paint, once until an input changes.
  void RedrawPart(const QRegion& region);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  session::Session& session_;
  QtCanvas surface_;
  PaintProtocol protocol_;
  QRect readout_area_;
  QString readout_tip_;
  Handlers handlers_;
};

}  // namespace fieldlab::app
