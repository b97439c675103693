// SPDX-License-Identifier: MIT
#pragma once
// The names a layout file uses, shared by its reader and its writer.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "field/controls.h"
#include "field/colours.h"
#include "layout/layout.h"

namespace fieldlab::layout {

inline constexpr std::string_view kFormatName = "fieldlab-layout";
inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kEndLine = "end";
inline constexpr std::string_view kNodeWord = "node";
inline constexpr std::string_view kFreeWord = "free";

// The three edit boxes, each under its control's name.
struct TextKey {
  std::string_view key;
  std::string field::Controls::*text;
  const char* caption;  // as the window labels it
};
inline constexpr std::array<TextKey, 3> kTextKeys = {{
    {"fa1", &field::Controls::bus_potential, "потенциал fa"},
    {"e1", &field::Controls::accuracy, "точность e"},
    {"ed", &field::Controls::line_count, "кол-во линий"},
}};

// The decimal separator the texts were typed with.
inline constexpr std::string_view kDecimalKey = "decimal";

// The six check boxes, each under its control's name; "on" or "off".
struct SwitchKey {
  std::string_view key;
  bool field::Controls::*on;
  const char* caption;
};
inline constexpr std::array<SwitchKey, 6> kSwitchKeys = {{
    {"cct", &field::Controls::point_numbers, "№ точек"},
    {"cc1", &field::Controls::node_values, "значения"},
    {"ccn", &field::Controls::guides, "направляющие сил. линий"},
    {"ccs", &field::Controls::force_lines, "прибл. силовые линии"},
    {"ccm", &field::Controls::graph_paper, "миллиметровка"},
    {"cc", &field::Controls::equipotentials, "эквипотен линии"},
}};
inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kOff = "off";

// The radio buttons: straight (rb1) or smoothed (rb2) equipotential lines.
inline constexpr std::string_view kCurveKey = "curve";
inline constexpr std::string_view kStraight = "straight";
inline constexpr std::string_view kSmoothed = "smoothed";

// The lab sheet's texts; each written only when it is not empty.
struct SheetKey {
  std::string_view key;
  std::string Sheet::*text;
  const char* caption;
};
inline constexpr std::array<SheetKey, 4> kSheetKeys = {{
    {"task", &Sheet::task, "задание"},
    {"student", &Sheet::student, "студент"},
    {"group", &Sheet::group, "группа"},
    {"variant", &Sheet::variant, "вариант"},
}};
// "measured POINT VALUE": the potential measured at a point 1..84.
inline constexpr std::string_view kMeasuredWord = "measured";

// The ten colour variables under their own names; the level colours as LevelColor1..5.
inline constexpr std::array<std::string_view, 10> kColourKeys = {
    "EquipotentialColor", "GridTextColor", "FrameColor",  "BackgroundColor", "GuideColor",
    "LevelColor1",        "LevelColor2",   "LevelColor3", "LevelColor4",     "LevelColor5"};
platform::TColor& ColourAt(field::Colours& colours, std::size_t index);
platform::TColor ColourAt(const field::Colours& colours, std::size_t index);

// A colour as written: red, green and blue 0..255 ("255 255 0"), or a system colour by its name
// (clBtnFace) or as "system N".
std::string FormatColour(platform::TColor colour);
// Also takes the names of the plain colours (clRed, clYellow, ...); nothing when it is none or a
// part lies beyond 255.
std::optional<platform::TColor> ParseColour(std::string_view text);

}  // namespace fieldlab::layout
