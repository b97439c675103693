// SPDX-License-Identifier: MIT
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;

namespace fieldlab::app {

// The author and help window: a passive top-level window, created hidden. Its controls carry
// the object names Label1..Label5, Bevel1, Bevel2. Closing it only hides it.
class Tfrm2 : public QWidget {
  Q_OBJECT

 public:
  explicit Tfrm2(QWidget* parent = nullptr);
  ~Tfrm2() override;

  // Button1Click of the main window: shows and activates the window when it is hidden; when it
  // is already visible nothing changes (it is not brought to the front).
  void ShowFromButton();

  // Where a window with the outer rectangle `frame` goes when it is dragged to within `buffer`
  // pixels of an edge of `area`: that edge is pulled onto the area's edge (left before right,
  // top before bottom).
  static QPoint SnapToArea(const QRect& frame, const QRect& area, int buffer);

  static constexpr int kSnapBuffer = 10;
  // How far the window's texts reach: the window opened in full.
  static constexpr QSize kContentSize{790, 596};

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  QLabel* label1_ = nullptr;
  // Where the screen is too small for the whole window, the frame that scrolls it.
  std::unique_ptr<QScrollArea> frame_;
  // The last outer position that the program itself set or accepted; a move event that reports
  // it again is the platform placing the window, not a drag.
  QPoint placed_;
  bool snapping_ = false;
};

}  // namespace fieldlab::app
