// SPDX-License-Identifier: MIT
#pragma once
// How the main window's controls paint where their rectangles overlap, and the group box that
// frames the two radio buttons.
#include <QGroupBox>

class QWidget;

namespace fieldlab::app {

// The control paints no background of its own, so a control under it keeps its caption, box and
// focus frame whole. An opaque plain backdrop in the window's colour goes under every control
// in its place: the window's surface stays hidden there as before, and a repaint of the control
// never reaches the window's own paint.
void SeeThroughToControlsBelow(QWidget* control);

// A group box with its caption on the top line of the frame, so the whole of its inside is free
// for what it frames.
class CaptionOnFrameGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace fieldlab::app
