// SPDX-License-Identifier: MIT
#include "web/system_colours.h"

#include <array>
#include <cstdio>

namespace fieldlab::web {

namespace {

using platform::Rgb;
using platform::TColor;

// By system colour index, as the window's palette roles give them (see the Qt canvas).
constexpr std::array<TColor, 31> kSystemColours = {{
    Rgb(239, 239, 239),  // 0 scroll bar: button
    Rgb(159, 159, 159),  // 1 desktop: dark
    Rgb(48, 140, 198),   // 2 active caption: highlight
    Rgb(184, 184, 184),  // 3 inactive caption: mid
    Rgb(239, 239, 239),  // 4 menu: window
    Rgb(255, 255, 255),  // 5 window: base
    Rgb(118, 118, 118),  // 6 window frame: shadow
    Rgb(0, 0, 0),        // 7 menu text
    Rgb(0, 0, 0),        // 8 window text
    Rgb(255, 255, 255),  // 9 caption text: highlighted text
    Rgb(239, 239, 239),  // 10 active border: button
    Rgb(239, 239, 239),  // 11 inactive border: button
    Rgb(159, 159, 159),  // 12 application workspace: dark
    Rgb(48, 140, 198),   // 13 highlight
    Rgb(255, 255, 255),  // 14 highlighted text
    Rgb(239, 239, 239),  // 15 button face: the window's own background
    Rgb(159, 159, 159),  // 16 button shadow: dark
    Rgb(190, 190, 190),  // 17 grey text: disabled text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(0, 0, 0),        // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight: light
    Rgb(118, 118, 118),  // 21 3D dark shadow: shadow
    Rgb(202, 202, 202),  // 22 3D light: midlight
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 220),  // 24 tooltip background
    Rgb(0, 0, 0),        // 25 (no role)
    Rgb(0, 0, 255),      // 26 hot-tracked item: link
    Rgb(48, 140, 198),   // 27 gradient of the active caption: highlight
    Rgb(184, 184, 184),  // 28 gradient of the inactive caption: mid
    Rgb(48, 140, 198),   // 29 menu highlight
    Rgb(239, 239, 239),  // 30 menu bar: window
}};

}  // namespace

TColor ResolveColour(TColor colour) {
  if (!platform::IsSystemColor(colour)) return colour & 0xFFFFFFu;
  const unsigned index = platform::SystemColorIndex(colour);
  return index < kSystemColours.size() ? kSystemColours[index] : platform::clBlack;
}

const char* CssColour(TColor colour) {
  static char text[8];
  const TColor rgb = ResolveColour(colour);
  std::snprintf(text, sizeof text, "#%02x%02x%02x", platform::RedOf(rgb), platform::GreenOf(rgb),
                platform::BlueOf(rgb));
  return text;
}

}  // namespace fieldlab::web
