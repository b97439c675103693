// SPDX-License-Identifier: MIT
#include "platform/canvas.h"

namespace fieldlab::platform {

void Canvas::MoveTo(int x, int y) {
  state_.pen_pos = {x, y};
  OnMoveTo(state_.pen_pos);
}

void Canvas::LineTo(int x, int y) {
  // Drawn before the position changes, since the old position is the line's start.
  DrawLine(state_.pen_pos, {x, y});
  state_.pen_pos = {x, y};
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) { DrawRectangle(x1, y1, x2, y2); }

void Canvas::Ellipse(int x1, int y1, int x2, int y2) { DrawEllipse(x1, y1, x2, y2); }

void Canvas::TextOut(int x, int y, const std::string& text) {
  // The width comes from the subclass that paints, so a LineTo straight after a text starts at its
  // right end.
  const int width = DrawText(x, y, text);
  state_.pen_pos = {x + width, y};
}

}  // namespace fieldlab::platform
