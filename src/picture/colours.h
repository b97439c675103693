// SPDX-License-Identifier: MIT
#pragma once
// The ten colours of the picture. The main window owns one set; the colour dialogue changes it.
#include <array>

#include "platform/colors.h"

namespace fieldlab::picture {

using platform::TColor;

struct Colours {
  TColor EquipotentialColor = 0;
  TColor GridTextColor = 0;
  TColor FrameColor = 0;
  TColor BackgroundColor = 0;
  TColor GuideColor = 0;
  std::array<TColor, 5> LevelColors{};  // levels 1..5 at [0..4]
};

}  // namespace fieldlab::picture
