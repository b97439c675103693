// SPDX-License-Identifier: MIT
#include "edit/mouse.h"

#include "field/domain.h"
#include "field/geometry.h"
#include "field/solver.h"
#include "platform/numbers.h"

namespace fieldlab::edit {

namespace {

using platform::Extended;

bool InBands(int x, int y) {
  return field::kVerticalEditBand.Contains(x, y) || field::kHorizontalEditBand.Contains(x, y);
}

// A node of the grid: rows 1..10, columns 1..20. The left end of the horizontal band rounds to
// column 0, which is no node, so such positions are treated like positions off the board.
bool IsNode(int row, int col) {
  return row >= 1 && row <= field::kRows && col >= 1 && col <= field::kColumns;
}

bool IsEraseOnly(ShiftState s) {
  return s.ctrl && !s.shift && !s.alt && !s.left && !s.right && !s.middle;
}

constexpr const char* kCaption = "НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!";
constexpr const char* kPrompt =
    "Введите потенциал этой точки\r(если ничего не знаете -- Отмена(cancel))";
constexpr const char* kWhichBus =
    "если через переключатель подсоединено к:\r верхней шине - Yes(да)\r нижней шине - No(нет)";

void PointQuery(field::State& state, const field::Controls& controls, platform::Dialogs& dialogs,
                int x, int y) {
  field::SolveField(state, controls);
  const int r = field::PixelToRow(y);
  const int c = field::PixelToCol(x);
  if (!IsNode(r, c)) return;  // names no node: nothing to tell
  const auto n = field::PointNumber(r, c);
  if (!n) return;  // column 20 has no number
  dialogs.ShowMessage("потенциал точки " + platform::IntToStr(*n) +
                      "  равен: " + platform::FloatToStr(Extended(state.Potential[r][c])));
}

}  // namespace

void MousePress(Stroke& stroke, MouseButton, ShiftState, int x, int y) {
  if (!InBands(x, y)) return;
  const int r = field::PixelToRow(y);
  const int c = field::PixelToCol(x);
  if (!IsNode(r, c)) return;  // keep the start node of the last accepted press
  stroke.DownRow = static_cast<std::uint8_t>(r);
  stroke.DownCol = static_cast<std::uint8_t>(c);
}

EditResult MouseRelease(field::State& state, const Stroke& stroke, const field::Controls& controls,
                        platform::Dialogs& dialogs, MouseButton button, ShiftState shift, int x,
                        int y) {
  if (button == MouseButton::Right) {
    PointQuery(state, controls, dialogs, x, y);
    return EditResult::Nothing;
  }
  if (!InBands(x, y)) return EditResult::Nothing;
  const int r = field::PixelToRow(y);
  const int c = field::PixelToCol(x);
  const int r0 = stroke.DownRow;
  const int c0 = stroke.DownCol;
  // No accepted press yet (row 0, column 0), or an end in column 0: nothing to edit.
  if (!IsNode(r, c) || !IsNode(r0, c0)) return EditResult::Nothing;

  auto& fixed = state.FixedPotential;
  if (IsEraseOnly(shift)) {
    fixed[r0][c0] = field::FreeNode;
    fixed[r][c] = field::FreeNode;
    return EditResult::Redraw;
  }
  if (!field::IsFree(fixed[r0][c0])) {
    fixed[r][c] = fixed[r0][c0];
    return EditResult::Redraw;
  }

  const std::string answer = dialogs.InputBox(kCaption, kPrompt, "");
  float value = 0;
  if (!answer.empty()) {
    Extended typed = 0;
    try {
      typed = platform::StrToFloat(answer);
    } catch (const platform::ConvertError&) {
      return EditResult::Nothing;  // not a number: the stroke is dropped
    }
    value = platform::ToSingle(typed);  // beyond Single: the overflow reaches the error box
  } else if (dialogs.Ask(platform::AskKind::Confirmation, kWhichBus) == platform::Answer::Yes) {
    value = platform::ToSingle(state.Fa);
  }
  fixed[r][c] = value;
  fixed[r0][c0] = value;
  return EditResult::Redraw;
}

}  // namespace fieldlab::edit
