// SPDX-License-Identifier: MIT
#pragma once
// A layout: everything a student sets up for one field (the three texts, the switches and the
// curve choice, the ten colours and the fixed nodes), as a layout file keeps it.
#include <cstddef>
#include <string>
#include <vector>

#include "field/controls.h"
#include "field/state.h"
#include "field/colours.h"
#include "lab/cells.h"

namespace fieldlab::layout {

// What the file keeps for the lab sheet: who hands it in, the teacher's task, the measurements.
struct Sheet {
  std::string student;
  std::string group;
  std::string variant;
  std::string task;  // the task key
  // The teacher's comment lines before the first key, each as written, "#" and all.
  std::vector<std::string> heading;
  lab::Values measured{};
};

struct Layout {
  field::Controls controls;
  field::Colours colours;
  field::Grid fixed{};  // FixedPotential
  Sheet sheet;
  // The comments of the file that a save would not write again (those after the heading that
  // are not the program's own), each with its line: not part of the layout itself.
  std::vector<std::string> comments_lost;
};

// The text of the task: the task key, or else the heading without its comment marks.
std::string TaskText(const Sheet& sheet);

// The largest layout file read; anything longer is refused unread.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
// The longest text an edit box holds.
inline constexpr std::size_t kMaxTextLength = 32767;

// Bit for bit: a node at -0 differs from one at 0. The lost comments are not compared.
bool SameGrid(const field::Grid& a, const field::Grid& b);
bool SameLayout(const Layout& a, const Layout& b);

// FixedPotential as ResetFixedNodes leaves it for this text of fa1 on a fresh grid. A text
// that is no number leaves what the reset did before it failed; a number beyond Single raises
// the reset's overflow.
field::Grid GridAfterReset(const std::string& fa1);

}  // namespace fieldlab::layout
