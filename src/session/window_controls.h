// SPDX-License-Identifier: MIT
#pragma once
// The controls of the main window as data: where each one sits, what it says, its font and its
// place in the tab order. Every face builds its controls from this table, so that the window
// looks the same wherever it is shown.
#include <array>

namespace fieldlab::session {

enum class ControlKind {
  Label,
  LineEdit,
  CheckBox,
  PushButton,
  WrappingButton,  // a push button whose caption wraps onto as many lines as it needs
  GroupBox,
  RadioButton,
  ToolButton,
};

struct ControlFont {
  int points = 8;  // at 96 dpi
  bool bold = false;
  bool italic = false;
};

struct ControlEntry {
  const char* name;
  ControlKind kind;
  int left, top, width, height;
  const char* caption;  // UTF-8; empty for edit boxes, whose texts are the defaults
  ControlFont font;     // in the window's face
  int tab_order;        // 1.. in Tab order; 0 for controls outside it
};

// In creation order, which is also the painting order: a later control covers an earlier one
// where they overlap.
inline constexpr std::array<ControlEntry, 21> kWindowControls = {{
    {"Label1", ControlKind::Label, 8, 8, 77, 13, "потенциал  fa =", {}, 0},
    {"fa1", ControlKind::LineEdit, 88, 0, 41, 21, "", {}, 1},
    {"Label2", ControlKind::Label, 136, 8, 57, 13, "точност e =", {}, 0},
    {"e1", ControlKind::LineEdit, 200, 0, 49, 21, "", {}, 2},
    {"Label4", ControlKind::Label, 264, 0, 66, 13, "кол-во линий", {}, 0},
    {"ed", ControlKind::LineEdit, 336, 0, 41, 21, "", {}, 3},
    {"cc", ControlKind::CheckBox, 272, 16, 113, 17, "эквипотен линии", {}, 4},
    {"cc1", ControlKind::CheckBox, 272, 72, 73, 25, "значения", {}, 5},
    {"ccm", ControlKind::CheckBox, 272, 32, 105, 25, "миллиметровка", {}, 6},
    {"Button3",
     ControlKind::WrappingButton,
     8,
     56,
     81,
     41,
     "печать значений в файл",
     {.italic = true},
     7},
    {"cct", ControlKind::CheckBox, 272, 56, 65, 17, "№ точек", {}, 8},
    {"ccs", ControlKind::CheckBox, 464, 48, 177, 25, "прибл. силовые линии", {}, 9},
    {"RadioGroup1", ControlKind::GroupBox, 128, 24, 105, 73, "Кривизна линий", {}, 0},
    {"rb1", ControlKind::RadioButton, 136, 40, 89, 17, "прямые  ", {}, 10},
    {"rb2", ControlKind::RadioButton, 136, 64, 81, 17, "сглажена", {}, 11},
    {"ccn", ControlKind::CheckBox, 464, 64, 161, 25, "направляющие сил. линий", {}, 12},
    {"Button2", ControlKind::PushButton, 8, 24, 81, 25, "&Новый", {}, 13},
    {"Button1", ControlKind::PushButton, 544, 0, 89, 33, "&и   АВТОР", {}, 14},
    {"q1", ControlKind::ToolButton, 392, 8, 137, 33, "СТАРТ !", {.points = 14, .bold = true}, 0},
    {"Label3",
     ControlKind::Label,
     8,
     416,
     541,
     13,
     "правая кнопка - посмотреть потенциал         левая - начертить \"аппендикс\"         "
     "левая+Ctrl = стереть         ",
     {},
     0},
    {"Button4", ControlKind::ToolButton, 552, 408, 65, 25, "цвета!", {.bold = true}, 0},
}};

}  // namespace fieldlab::session
