// SPDX-License-Identifier: MIT
#pragma once
// A layout: everything a student sets up for one field (the three texts, the switches and the
// curve choice, the ten colours and the fixed nodes), as a layout file keeps it.
#include <cstddef>

#include "field/controls.h"
#include "field/state.h"
#include "field/colours.h"

namespace fieldlab::layout {

struct Layout {
  field::Controls controls;
  field::Colours colours;
  field::Grid fixed{};  // FixedPotential
};

// The largest layout file read; anything longer is refused unread.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
// The longest text an edit box holds.
inline constexpr std::size_t kMaxTextLength = 32767;

// Bit for bit: a node at -0 differs from one at 0.
bool SameGrid(const field::Grid& a, const field::Grid& b);
bool SameLayout(const Layout& a, const Layout& b);

// FixedPotential as ResetFixedNodes leaves it for this text of fa1 on a fresh grid. A text
// that is no number leaves what the reset did before it failed; a number beyond Single raises
// the reset's overflow.
field::Grid GridAfterReset(const std::string& fa1);

}  // namespace fieldlab::layout
