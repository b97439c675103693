// SPDX-License-Identifier: MIT
#pragma once
// The mode of the x87 unit, where Extended is its 80-bit long double: the program's results are
// those of 64-bit precision with rounding to nearest, the unit's own default. Some runtimes on
// Windows start a program at 53-bit precision, and a library loaded later may change the mode.

namespace fieldlab::platform {

// Sets the control word's precision to 64 bits and its rounding to nearest where they are not,
// leaving its other fields; returns whether it had to. Without the hardware type, false.
bool EnsureX87Mode();

}  // namespace fieldlab::platform
