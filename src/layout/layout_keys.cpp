// SPDX-License-Identifier: MIT
#include "layout/layout_keys.h"

#include <algorithm>
#include <charconv>

namespace fieldlab::layout {

using platform::TColor;

namespace {

// Links colours and their written form in a layout file. ColourAt maps an index to a colour
// variable, while FormatColour and ParseColour convert a value to text and back. One table of
// names serves both directions, but writing uses it only for system colours, whereas reading
// accepts every name in it.
struct NamedColour {
  std::string_view name;
  TColor colour;
};
constexpr NamedColour kNamedColours[] = {
    {"clBtnFace", platform::clBtnFace},
    {"clMenu", platform::clMenu},
    {"clWindowText", platform::clWindowText},
    {"clBlack", platform::clBlack},
    {"clGreen", platform::clGreen},
    {"clPurple", platform::clPurple},
    {"clRed", platform::clRed},
    {"clLime", platform::clLime},
    {"clYellow", platform::clYellow},
    {"clBlue", platform::clBlue},
    {"clFuchsia", platform::clFuchsia},
    {"clAqua", platform::clAqua},
    {"clWhite", platform::clWhite},
};
constexpr std::string_view kSystemWord = "system ";

// A decimal number 0..255, digits only.
std::optional<unsigned> ParseByte(std::string_view text) {
  // At most three digits, so the conversion cannot overflow and its result needs no check; 256 to
  // 999 are refused below.
  if (text.empty() || text.size() > 3 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  unsigned value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > 0xFFu) return std::nullopt;
  return value;
}

}  // namespace

// The index follows the order of kColourKeys: 0 to 4 are the named variables, and from 5 on the
// level colours, so 7 is LevelColors[2]. An index past the last level makes at() throw.
TColor& ColourAt(field::Colours& colours, std::size_t index) {
  switch (index) {
    case 0:
      return colours.EquipotentialColor;
    case 1:
      return colours.GridTextColor;
    case 2:
      return colours.FrameColor;
    case 3:
      return colours.BackgroundColor;
    case 4:
      return colours.GuideColor;
    default:
      return colours.LevelColors.at(index - 5);
  }
}

TColor ColourAt(const field::Colours& colours, std::size_t index) {
  // The cast only lets both overloads share one switch; the colour is read and returned by value.
  return ColourAt(const_cast<field::Colours&>(colours), index);
}

std::string FormatColour(TColor colour) {
  if (platform::IsSystemColor(colour)) {
    for (const NamedColour& named : kNamedColours) {
      if (named.colour == colour) return std::string(named.name);
    }
    // A system colour without a name in the table still reads back, through its index.
    return std::string(kSystemWord) + std::to_string(platform::SystemColorIndex(colour));
  }
  return std::to_string(platform::RedOf(colour)) + " " + std::to_string(platform::GreenOf(colour)) +
         " " + std::to_string(platform::BlueOf(colour));
}

std::optional<TColor> ParseColour(std::string_view text) {
  // The word includes its blank, so "system" alone falls through to the names and is refused.
  if (text.substr(0, kSystemWord.size()) == kSystemWord) {
    const auto index = ParseByte(text.substr(kSystemWord.size()));
    if (!index) return std::nullopt;
    return platform::SystemColor(*index);
  }
  if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    unsigned parts[3];
    // Each pass takes one number and the blanks after it. With "255 0" the third pass meets an
    // empty text, which ParseByte refuses.
    for (unsigned& part : parts) {
      const auto blank = text.find_first_of(" \t");
      const auto value = ParseByte(text.substr(0, blank));
      if (!value) return std::nullopt;
      part = *value;
      text = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
      text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    }
    // A fourth part is still left here and makes the text no colour.
    if (!text.empty()) return std::nullopt;
    return platform::Rgb(parts[0], parts[1], parts[2]);
  }
  for (const NamedColour& named : kNamedColours) {
    if (named.name == text) return named.colour;
  }
  return std::nullopt;
}

}  // namespace fieldlab::layout
