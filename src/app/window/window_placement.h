// SPDX-License-Identifier: MIT
#pragma once
// Where the windows open. Where a window fits its screen it shows as designed, at its place. On a
// scaled screen too small for it (scale 2 on 1280 x 1024 leaves 640 x 512) it opens in a frame
// that fits the screen and scrolls, so that every control and text can still be reached.
#include <QMargins>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <memory>

namespace fieldlab::app {

// The frame and title bar of the designed window: 651 x 466 outside for 643 x 439 inside.
inline constexpr QMargins kDesignedFrame(4, 23, 4, 4);

// The client size of a frame that shows as much of `content` as fits in `room`, with scroll bars
// of `bar` pixels where it does not.
QSize ScrollingFrameSize(QSize content, QSize room, int bar);

// Shows `window`, whose controls reach as far as `content`: as designed where that fits its
// screen, else in a frame that fits the screen and scrolls, which is returned (null otherwise).
// In the frame the window keeps at least that size and grows with the frame.
std::unique_ptr<QScrollArea> ShowFitted(QWidget& window, QSize content);

// The same for the main window, whose controls fill its client area.
std::unique_ptr<QScrollArea> ShowMainWindow(QWidget& frm);

}  // namespace fieldlab::app
