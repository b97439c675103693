// SPDX-License-Identifier: MIT
#pragma once
// Tells its owner each time the system shows a widget's window afresh: mapped, uncovered,
// restored, or freed from a window that lay over it. The toolkit serves such an expose from its
// stored copy of the window without a paint; the owner can ask for one.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

namespace fieldlab::app {

class ExposeWatch : public QObject {
 public:
  // `exposed` runs once for every expose of `widget`'s window (the system's exposes of several
  // rectangles in a row arrive as one).
  ExposeWatch(QWidget* widget, std::function<void()> exposed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window exists once the widget is shown, and may be made anew or change with a new
  // parent.
  void WatchWindow();

  QWidget* widget_;
  QPointer<QWindow> window_;
  std::function<void()> exposed_;
};

}  // namespace fieldlab::app
