// SPDX-License-Identifier: MIT
#pragma once
// Colours in the TColor form: RGB with red in the lowest byte (top byte 0), or a reference to a
// system colour (top byte FF, the system colour's index in the lowest byte) that the canvas
// resolves when it draws.
#include <cstdint>

namespace fieldlab::platform {

using TColor = std::uint32_t;

constexpr TColor Rgb(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFFu) | (green & 0xFFu) << 8 | (blue & 0xFFu) << 16;
}
constexpr unsigned RedOf(TColor c) { return c & 0xFFu; }
constexpr unsigned GreenOf(TColor c) { return c >> 8 & 0xFFu; }
constexpr unsigned BlueOf(TColor c) { return c >> 16 & 0xFFu; }

constexpr bool IsSystemColor(TColor c) { return (c >> 24) == 0xFFu; }
constexpr unsigned SystemColorIndex(TColor c) { return c & 0xFFu; }
constexpr TColor SystemColor(unsigned index) { return 0xFF000000u | (index & 0xFFu); }

constexpr TColor clBlack = Rgb(0, 0, 0);
constexpr TColor clGreen = Rgb(0, 128, 0);
constexpr TColor clPurple = Rgb(128, 0, 128);
constexpr TColor clRed = Rgb(255, 0, 0);
constexpr TColor clLime = Rgb(0, 255, 0);
constexpr TColor clYellow = Rgb(255, 255, 0);
constexpr TColor clBlue = Rgb(0, 0, 255);
constexpr TColor clFuchsia = Rgb(255, 0, 255);
constexpr TColor clAqua = Rgb(0, 255, 255);
constexpr TColor clWhite = Rgb(255, 255, 255);

// System colours by their index.
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);

}  // namespace fieldlab::platform
