// SPDX-License-Identifier: MIT
#include "field/relaxation.h"

namespace fieldlab::field {

// Starts from an empty window and feeds it node by node through Take, which widens it.
DoubleWindow DoubleWindow::OfNodes(const Grid& grid) {
  DoubleWindow window;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) window.Take(grid[r][c]);
  }
  return window;
}

}  // namespace fieldlab::field
