// SPDX-License-Identifier: MIT
#include "field/domain.h"

#include "platform/numbers.h"

namespace fieldlab::field {

std::optional<int> PointNumber(int row, int col) {
  if (col >= 1 && col <= 6) return 2 * col + row - 8;
  if (col >= 7 && col <= 14) return 8 * col + row - 47;
  if (col >= 15 && col <= 19) return 2 * col + row + 40;
  return std::nullopt;
}

NodeAt MeasuringPoint(int n) {
  // Columns 2..6 and 15..19 hold two points each (rows 5, 6), columns 7..14 eight (rows 2..9).
  if (n <= 10) return {(n - 1) % 2 + 5, (n - 1) / 2 + 2};
  if (n <= 74) return {(n - 11) % 8 + 2, (n - 11) / 8 + 7};
  return {(n - 75) % 2 + 5, (n - 75) / 2 + 15};
}

void ResetFixedNodes(State& state, const std::string& fa1) {
  auto upper_bus = [&] { return platform::ToSingle(platform::StrToFloat(fa1)); };
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) state.FixedPotential[r][c] = FreeNode;
  }
  // The buses, and the bar's walls up to the arms' walls joined to them.
  for (int c = kBarLeftCol; c <= kBarRightCol; ++c) {
    state.FixedPotential[kLowerBusRow][c] = 0;
    state.FixedPotential[kUpperBusRow][c] = upper_bus();
  }
  for (int r = kLowerBusRow; r <= kArmLowerRow; ++r) {
    for (int c : {kBarLeftCol, kBarRightCol}) {
      state.FixedPotential[r][c] = 0;
      state.FixedPotential[r + 6][c] = upper_bus();
    }
  }
}

}  // namespace fieldlab::field
