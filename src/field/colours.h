// SPDX-License-Identifier: MIT
#pragma once
// The ten colours of the picture. A session owns one set; the colour dialogue changes it, and a
// layout file keeps it. Kept below the picture so that the layout files need no drawing code.
#include <array>

#include "platform/colors.h"

namespace fieldlab::field {

using platform::TColor;

struct Colours {
  TColor EquipotentialColor = 0;
  TColor GridTextColor = 0;
  TColor FrameColor = 0;
  TColor BackgroundColor = 0;
  TColor GuideColor = 0;
  std::array<TColor, 5> LevelColors{};  // levels 1..5 at [0..4]
};

// The start colours, set when a session begins.
void SetStartColors(Colours& colours);

}  // namespace fieldlab::field
