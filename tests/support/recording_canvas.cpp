// SPDX-License-Identifier: MIT
#include "recording_canvas.h"

namespace fieldlab::testing {

// Stores each drawing call as an Op instead of painting it, in call order and with the canvas
// state of that moment, so that a test can check afterwards what was drawn and how. Calls of one
// kind are filtered out as copies.
std::vector<Op> RecordingCanvas::OfKind(Op::Kind kind) const {
  std::vector<Op> out;
  for (const Op& op : ops) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

void RecordingCanvas::OnMoveTo(platform::Point to) {
  ops.push_back({Op::Kind::MoveTo, to.x, to.y, 0, 0, {}, State()});
}

void RecordingCanvas::DrawLine(platform::Point from, platform::Point to) {
  ops.push_back({Op::Kind::LineTo, from.x, from.y, to.x, to.y, {}, State()});
}

void RecordingCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  ops.push_back({Op::Kind::Rectangle, x1, y1, x2, y2, {}, State()});
}

void RecordingCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  ops.push_back({Op::Kind::Ellipse, x1, y1, x2, y2, {}, State()});
}

int RecordingCanvas::DrawText(int x, int y, const std::string& text) {
  ops.push_back({Op::Kind::TextOut, x, y, 0, 0, text, State()});
  // A fixed width per character keeps text layout independent of fonts.
  return kCharWidth * Utf8Length(text);
}

int Utf8Length(const std::string& text) {
  int n = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx): "й" is two bytes but counts as 1.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace fieldlab::testing
