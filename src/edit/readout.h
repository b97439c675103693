// SPDX-License-Identifier: MIT
#pragma once
// The live readout under the mouse: for the node of the cross nearest to the pointer, its
// measuring-point number, its potential and the field strength there. Everything is read from
// the last solve; nothing here solves.
#include <optional>
#include <string>

#include "field/state.h"

namespace fieldlab::edit {

// The graph paper's scale: one grid step stands for 10 mm.
inline constexpr int kMillimetresPerStep = 10;

struct NodeReading {
  int row = 0;
  int col = 0;
  std::optional<int> point;   // only the 84 measuring points have a number
  float potential = 0;        // volts
  double field_strength = 0;  // volts per millimetre
};

// The node nearest to the window pixel (x, y) when it is a node of the cross (buses, walls and
// arm ends included); nothing when the pointer is off the board.
std::optional<NodeReading> ReadNode(const field::State& state, int x, int y);

// The magnitude of the field at a node of the cross, in V/mm: the potential's slope along each
// axis by central differences over two steps, or over one step towards the inside where the
// neighbour lies off the cross. At a fixed node each axis takes the one step towards its free
// neighbour, or of two free ones towards the stronger field.
double FieldStrength(const field::State& state, int row, int col);

// "точка 38: φ = 7,7703 В, E ≈ 0,230 В/мм" (the number only for a measuring point): the
// potential to four decimals, the field strength to three, with the program's decimal
// separator; a potential below 0,0001 V with four significant digits and a field below
// 0,0005 V/mm with three; magnitudes of 1e15 and more as FloatToStr writes them.
std::string ReadoutText(const NodeReading& reading);

}  // namespace fieldlab::edit
