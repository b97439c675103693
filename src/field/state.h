#pragma once
// Everything the program keeps for the run: the node grids, the bus potential, the start node of
// a mouse stroke and the colours of the picture. The main window owns one; each test a fresh one.
#include <array>
#include <cstdint>

#include "platform/colors.h"

namespace fieldlab::field {

using platform::TColor;

inline constexpr int kRows = 10;     // rows 1 (bottom) .. 10 (top); rows 0 and 11 stay 0
inline constexpr int kColumns = 20;  // columns 1 (left) .. 20 (right); column 0 is unused

// Indexed [row 0..11][column 0..20].
using Grid = std::array<std::array<float, kColumns + 1>, kRows + 2>;

// A node whose FixedPotential equals FreeNode is not held.
inline constexpr float FreeNode = -1.0f;
inline bool IsFree(float fixed) { return fixed == FreeNode; }

struct State {
  Grid Potential{};
  Grid PrevPotential{};
  Grid FixedPotential{};
  double Fa = 0;
  double FaThird = 0;
  double FaTwoThirds = 0;

  // The start node of a mouse stroke; row 0, column 0 until the first accepted press.
  std::uint8_t DownRow = 0;
  std::uint8_t DownCol = 0;

  TColor EquipotentialColor = 0;
  TColor GridTextColor = 0;
  TColor FrameColor = 0;
  TColor BackgroundColor = 0;
  TColor GuideColor = 0;
  std::array<TColor, 5> LevelColors{};  // levels 1..5 at [0..4]
};

}  // namespace fieldlab::field
