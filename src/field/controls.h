// SPDX-License-Identifier: MIT
#pragma once
// What the core reads from the main window's controls, gathered by the window for each action;
// named for what each switches, with the window's control name beside it.
// The texts are parsed again at each use, so that each parse fails where it is made.
#include <string>

namespace fieldlab::field {

struct Controls {
  std::string bus_potential = "18";  // the upper bus; the window's fa1
  std::string accuracy;  // e1; its default depends on the decimal separator: DefaultControls
  std::string line_count = "5";  // ed: how many equipotential lines
  bool point_numbers = true;     // cct
  bool node_values = false;      // cc1
  bool guides = false;           // ccn: the force-line guides
  bool force_lines = false;      // ccs: the approximate force lines
  bool graph_paper = false;      // ccm: the graph-paper offsets
  bool equipotentials = false;   // cc
  bool straight_lines = true;    // rb1: straight equipotentials; false: smoothed (rb2)
  friend bool operator==(const Controls&, const Controls&) = default;
};

// The defaults with the decimal separator of the current setting.
Controls DefaultControls();

}  // namespace fieldlab::field
