// SPDX-License-Identifier: MIT
#include "window/expose_watch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace fieldlab::app {

ExposeWatch::ExposeWatch(QWidget* widget, std::function<void()> exposed)
    : QObject(widget), widget_(widget), exposed_(std::move(exposed)) {
  widget_->installEventFilter(this);
  WatchWindow();
}

void ExposeWatch::WatchWindow() {
  // The window of the top-level widget: the widget may be shown inside another, such as a
  // scrolling frame.
  QWindow* window = widget_->window()->windowHandle();
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

bool ExposeWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) WatchWindow();
  } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
    // Seen before the toolkit's own handling of the expose, so a repaint asked for here is
    // painted by it at once, and only once.
    exposed_();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace fieldlab::app
