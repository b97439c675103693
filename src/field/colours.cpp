// SPDX-License-Identifier: MIT
#include "field/colours.h"

namespace fieldlab::field {

using namespace platform;

// Overwrites nine of the ten colours in place; GridTextColor keeps what the caller's object holds,
// 0 when newly made.
void SetStartColors(Colours& colours) {
  colours.GuideColor = clAqua;
  colours.BackgroundColor = clBtnFace;
  colours.FrameColor = clBlue;
  colours.EquipotentialColor = clYellow;
  colours.LevelColors = {Rgb(205, 0, 0), clWhite, clBlue, clYellow, clLime};
}

}  // namespace fieldlab::field
