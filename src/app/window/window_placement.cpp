// SPDX-License-Identifier: MIT
#include "window/window_placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace fieldlab::app {

namespace {

// Scrolls the main window, which it does not own.
class ScrollingFrame : public QScrollArea {
 public:
  ~ScrollingFrame() override { takeWidget(); }

 protected:
  // Closing the frame closes the window in it, which may first ask to save a layout.
  void closeEvent(QCloseEvent* event) override {
    if (widget() && !widget()->close()) event->ignore();
  }
};

}  // namespace

QSize ScrollingFrameSize(QSize content, QSize room, int bar) {
  // A bar one way takes room the other way and may call for the second bar.
  bool across = false;
  bool down = false;
  for (int pass = 0; pass < 2; ++pass) {
    across = content.width() + (down ? bar : 0) > room.width();
    down = content.height() + (across ? bar : 0) > room.height();
  }
  return QSize(std::min(content.width() + (down ? bar : 0), room.width()),
               std::min(content.height() + (across ? bar : 0), room.height()));
}

std::unique_ptr<QScrollArea> ShowMainWindow(QWidget& frm) {
  return ShowFitted(frm, frm.size());
}

std::unique_ptr<QScrollArea> ShowFitted(QWidget& frm, QSize content) {
  QScreen* screen = QGuiApplication::screenAt(frm.pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  // The frame of a window is known only once it is shown; the designed one stands in for it.
  const QRect outer(frm.pos(), content.expandedTo(frm.size()).grownBy(kDesignedFrame));
  if (!screen || screen->devicePixelRatio() == 1.0 || available.contains(outer)) {
    frm.show();
    return nullptr;
  }

  auto frame = std::make_unique<ScrollingFrame>();
  frame->setWindowTitle(frm.windowTitle());
  frame->setWindowIcon(frm.windowIcon());
  frame->setAttribute(Qt::WA_QuitOnClose, frm.testAttribute(Qt::WA_QuitOnClose));
  frame->setFrameShape(QFrame::NoFrame);
  // The window grows with the frame as it would on its own, and never shrinks below what its
  // controls need.
  frame->setWidgetResizable(true);
  const QSize designed = frm.size();
  frm.setMinimumSize(content.expandedTo(designed));
  frame->setWidget(&frm);
  const QSize room = available.size().shrunkBy(kDesignedFrame);
  const QSize size =
      ScrollingFrameSize(designed, room, frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  frame->resize(size);
  // As near the designed place as the screen allows.
  const QSize outside = size.grownBy(kDesignedFrame);
  const int x = std::clamp(outer.left(), available.left(),
                           std::max(available.left(), available.right() + 1 - outside.width()));
  const int y = std::clamp(outer.top(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - outside.height()));
  frame->move(x, y);
  frame->show();
  return frame;
}

}  // namespace fieldlab::app
