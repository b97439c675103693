#include "field/domain.h"

#include "platform/numbers.h"

namespace fieldlab::field {

using platform::Extended;

std::optional<int> PointNumber(int row, int col) {
  if (col >= 1 && col <= 6) return 2 * col + row - 8;
  if (col >= 7 && col <= 14) return 8 * col + row - 47;
  if (col >= 15 && col <= 19) return 2 * col + row + 40;
  return std::nullopt;
}

int PixelToCol(int x) { return static_cast<int>(platform::Round(Extended(x - 20) / 30)); }
int PixelToRow(int y) { return static_cast<int>(platform::Round(Extended(400 - y) / 30)); }

void ResetFixedNodes(State& state, const std::string& fa1) {
  auto upper_bus = [&] { return platform::ToSingle(platform::StrToFloat(fa1)); };
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) state.FixedPotential[r][c] = FreeNode;
  }
  for (int c = 6; c <= 15; ++c) {
    state.FixedPotential[1][c] = 0;
    state.FixedPotential[10][c] = upper_bus();
  }
  for (int r = 1; r <= 4; ++r) {
    for (int c : {6, 15}) {
      state.FixedPotential[r][c] = 0;
      state.FixedPotential[r + 6][c] = upper_bus();
    }
  }
}

}  // namespace fieldlab::field
