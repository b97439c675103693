// SPDX-License-Identifier: MIT
#include "field/controls.h"

#include "platform/numbers.h"

namespace fieldlab::field {

// Builds the accuracy text at run time to suit the current separator: "0,01" with a comma.
Controls DefaultControls() {
  Controls controls;
  controls.accuracy = std::string("0") + platform::DecimalSeparator() + "01";
  return controls;
}

}  // namespace fieldlab::field
