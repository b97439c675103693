// SPDX-License-Identifier: MIT
#pragma once
// What the core reads from the main window's controls, gathered by the window for each action.
// The texts are parsed again at each use, so that each parse fails where it is made.
#include <string>

namespace fieldlab::field {

struct Controls {
  std::string fa1 = "18";  // upper bus potential
  std::string e1;  // accuracy; its default depends on the decimal separator: DefaultControls
  std::string ed = "5";  // number of equipotential lines
  bool cct = true;   // point numbers
  bool cc1 = false;  // node values
  bool ccn = false;  // force-line guides
  bool ccs = false;  // approximate force lines
  bool ccm = false;  // graph-paper offsets
  bool cc = false;   // equipotential lines
  bool rb1 = true;   // straight lines; false: smoothed (rb2)
};

// The defaults with the decimal separator of the current setting.
Controls DefaultControls();

}  // namespace fieldlab::field
