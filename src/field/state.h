// SPDX-License-Identifier: MIT
#pragma once
// The field: the node grids and the bus potential with the values derived from it. The main
// window owns one; each test a fresh one.
#include <array>

namespace fieldlab::field {

inline constexpr int kRows = 10;     // rows 1 (bottom) .. 10 (top); rows 0 and 11 stay 0
inline constexpr int kColumns = 20;  // columns 1 (left) .. 20 (right); column 0 is unused

// Indexed [row 0..11][column 0..20].
using Grid = std::array<std::array<float, kColumns + 1>, kRows + 2>;

// A node whose FixedPotential equals FreeNode is not held.
inline constexpr float FreeNode = -1.0f;
inline bool IsFree(float fixed) {
  return fixed == FreeNode;
}

struct State {
  Grid Potential{};
  Grid PrevPotential{};
  Grid FixedPotential{};
  double Fa = 0;
  double FaThird = 0;
  double FaTwoThirds = 0;
};

}  // namespace fieldlab::field
