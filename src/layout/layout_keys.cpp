#include "layout/layout_keys.h"

#include <charconv>

namespace fieldlab::layout {

using platform::TColor;

namespace {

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

std::optional<unsigned> ParseUnsigned(std::string_view text, int base) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

TColor& ColourAt(picture::Colours& colours, std::size_t index) {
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

TColor ColourAt(const picture::Colours& colours, std::size_t index) {
  return ColourAt(const_cast<picture::Colours&>(colours), index);
}

std::string FormatColour(TColor colour) {
  if (platform::IsSystemColor(colour)) {
    for (const NamedColour& named : kNamedColours) {
      if (named.colour == colour) return std::string(named.name);
    }
    return std::string(kSystemWord) + std::to_string(platform::SystemColorIndex(colour));
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "#";
  for (unsigned part :
       {platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour)}) {
    text += kHex[part >> 4];
    text += kHex[part & 0xFu];
  }
  return text;
}

std::optional<TColor> ParseColour(std::string_view text) {
  if (text.size() == 7 && text[0] == '#') {
    const std::string_view digits = text.substr(1);
    // from_chars would take a sign; only hex digits make a colour.
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
      return std::nullopt;
    }
    const auto rgb = ParseUnsigned(digits, 16);
    if (!rgb) return std::nullopt;
    return platform::Rgb(*rgb >> 16, *rgb >> 8, *rgb);
  }
  if (text.substr(0, kSystemWord.size()) == kSystemWord) {
    const std::string_view digits = text.substr(kSystemWord.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto index = ParseUnsigned(digits, 10);
    if (!index || *index > 0xFFu) return std::nullopt;
    return platform::SystemColor(*index);
  }
  for (const NamedColour& named : kNamedColours) {
    if (named.name == text) return named.colour;
  }
  return std::nullopt;
}

}  // namespace fieldlab::layout
