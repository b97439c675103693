// SPDX-License-Identifier: MIT
#pragma once
// The cross-shaped domain: node classes, the numbering of the measuring points and the reset of
// the fixed nodes. Where it lies in the window: field/geometry.h.
#include <optional>
#include <string>

#include "field/geometry.h"
#include "field/state.h"

namespace fieldlab::field {

// Rows 2..9 and columns 2..19 are interior when the row is 5 or 6 or the column is 7..14.
constexpr bool IsInterior(int row, int col) {
  return row >= 2 && row <= 9 && col >= 2 && col <= 19 &&
         (row == 5 || row == 6 || (col >= 7 && col <= 14));
}

// The lab numbering; columns 0 and 20 (and any other outside 1..19) have none.
std::optional<int> PointNumber(int row, int col);

// The measuring points are the interior nodes, numbered 1..84 by PointNumber.
inline constexpr int kMeasuringPoints = 84;
struct NodeAt {
  int row = 0;
  int col = 0;
};
// The node of measuring point n, 1..84.
NodeAt MeasuringPoint(int n);

// Frees every node, then fixes the lower bus at 0 and the upper bus at the value of fa1, which
// is converted again for every write. A failing conversion leaves what was done so far.
void ResetFixedNodes(State& state, const std::string& fa1);

}  // namespace fieldlab::field
