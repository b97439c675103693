// SPDX-License-Identifier: MIT
#pragma once
// A canvas that keeps every operation with the state it was drawn in, for tests to assert
// geometry and drawing state instead of pixels.
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace fieldlab::testing {

struct Op {
  enum class Kind { MoveTo, LineTo, Rectangle, Ellipse, TextOut };
  Kind kind;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // LineTo: from (x1, y1) to (x2, y2); MoveTo/TextOut: x1, y1
  std::string text;
  platform::CanvasState state;  // the state when the operation was made
};

class RecordingCanvas : public platform::Canvas {
 public:
  // Every character is this many pixels wide, so pen positions after TextOut are predictable.
  static constexpr int kCharWidth = 6;

  std::vector<Op> ops;

  std::vector<Op> OfKind(Op::Kind kind) const;
  void Clear() { ops.clear(); }

 protected:
  void OnMoveTo(platform::Point to) override;
  void DrawLine(platform::Point from, platform::Point to) override;
  void DrawRectangle(int x1, int y1, int x2, int y2) override;
  void DrawEllipse(int x1, int y1, int x2, int y2) override;
  int DrawText(int x, int y, const std::string& text) override;
};

// The number of characters of a UTF-8 text.
int Utf8Length(const std::string& text);

}  // namespace fieldlab::testing
