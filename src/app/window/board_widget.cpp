// SPDX-License-Identifier: MIT
#include "window/board_widget.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>
#include <optional>
#include <string>

#include "session/session.h"
#include "window/expose_watch.h"

namespace fieldlab::app {

namespace {

bool IsBoardButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

}  // namespace

BoardWidget::BoardWidget(session::Session& session, QSize client, QWidget* parent)
    : QWidget(parent), session_(session), surface_(client) {
  setObjectName(QStringLiteral("board"));
  setGeometry(QRect(QPoint(0, 0), client));
  // Not marked opaque, though the surface covers it all: the toolkit then paints the board with
  // every repaint of the window beneath it, as a window's own surface is painted.
  setMouseTracking(true);
  // Every expose redraws the whole window once, as a paint from the system does.
  new ExposeWatch(this, [this] {
    if (!protocol_.Exposed()) return;
    update();
    QMetaObject::invokeMethod(
        this, [this] { protocol_.ExposesHandled(); }, Qt::QueuedConnection);
  });
}

void BoardWidget::ShowSurface() {
  surface_.Flush();
  if (!isVisible()) return;
  const PaintProtocol::ShowingSurface showing(protocol_);
  repaint();
}

void BoardWidget::RedrawPart(const QRegion& region) {
  surface_.SetClip(region);
  surface_.Fill(region, platform::clBtnFace);
  const std::optional<std::string> failure = session_.PaintRedraw(surface_);
  surface_.SetClip(std::nullopt);
  surface_.Flush();
  // Never reported from inside the paint: the box could cover the board and so ask for the next
  // failing paint.
  if (failure) {
    QMetaObject::invokeMethod(
        this, [this, message = *failure] { session_.Dialogs().ShowError(message); },
        Qt::QueuedConnection);
  }
}

bool BoardWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (!readout_tip_.isEmpty() && readout_area_.contains(help->pos())) {
      QToolTip::showText(help->globalPos(), readout_tip_, this, readout_area_);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

void BoardWidget::paintEvent(QPaintEvent* event) {
  // The board is drawn at the density of the screen the window is on now.
  surface_.SetDevicePixelRatio(devicePixelRatio());
  const bool within_readout =
      !readout_area_.isEmpty() && readout_area_.contains(event->region().boundingRect());
  if (protocol_.PaintRunsRedraw(within_readout) && handlers_.paint) {
    handlers_.paint(protocol_.TakeExposed() ? QRegion(rect()) : event->region());
  }
  QPainter painter(this);
  // At a whole ratio the surface is the screen's pixels one for one; only a fractional density
  // scales it, and then smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        surface_.DevicePixelRatio() != devicePixelRatio());
  painter.drawImage(QRect(QPoint(0, 0), surface_.Size()), surface_.Image());
}

void BoardWidget::resizeEvent(QResizeEvent* event) {
  surface_.Resize(event->size());
  QWidget::resizeEvent(event);
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
  if (IsBoardButton(event->button()) && handlers_.press) handlers_.press(event);
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (IsBoardButton(event->button()) && handlers_.release) handlers_.release(event);
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
  if (handlers_.pointer) handlers_.pointer(event->position().toPoint());
}

// Also when a dialog that lay over the board closes, with the mouse still. The place is asked of
// the cursor itself: an enter the toolkit makes up on a scaled screen may carry it scaled twice.
void BoardWidget::enterEvent(QEnterEvent* event) {
  if (handlers_.pointer) handlers_.pointer(mapFromGlobal(QCursor::pos()));
  QWidget::enterEvent(event);
}

void BoardWidget::leaveEvent(QEvent* event) {
  if (handlers_.pointer) handlers_.pointer(std::nullopt);
  QWidget::leaveEvent(event);
}

}  // namespace fieldlab::app
