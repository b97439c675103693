// SPDX-License-Identifier: MIT
// The whole redraw on whatever the window can hand it: any texts in fa1, e1 and ed, any switches,
// and fixed nodes as editing leaves them. It must end, with a picture or with one of the
// program's errors, and never touch memory outside the grids.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "field/controls.h"
#include "field/domain.h"
#include "field/state.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/errors.h"
#include "platform/extended.h"
#include "platform/numbers.h"
#include "recording_canvas.h"

namespace {

using namespace fieldlab;

// A number text: mostly a valid one, so that the fuzzer gets past the solve quickly, sometimes
// arbitrary bytes.
std::string NumberText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.ConsumeRandomLengthString(24);
    case 1:
      return platform::IntToStr(in.ConsumeIntegral<std::int32_t>());
    case 2:
      return platform::IntToStr(in.ConsumeIntegralInRange(-3, 40));
    default:
      return platform::FloatToStr(in.ConsumeFloatingPoint<float>());
  }
}

// An accuracy: often a usable one, since a solve that runs into its sweep bound costs as much
// as a few hundred that converge.
std::string AccuracyText(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return NumberText(in);
  const std::string digits = platform::IntToStr(in.ConsumeIntegralInRange(1, 9));
  const int zeros = in.ConsumeIntegralInRange(0, 4);
  if (zeros == 0) return digits;
  return "0" + std::string(1, platform::DecimalSeparator()) + std::string(zeros - 1, '0') + digits;
}

// A node that a mouse stroke can reach: the vertical bar, or rows 4..7 of columns 1..19.
void EditableNode(FuzzedDataProvider& in, int& row, int& col) {
  if (in.ConsumeBool()) {
    row = in.ConsumeIntegralInRange(1, 10);
    col = in.ConsumeIntegralInRange(6, 15);
  } else {
    row = in.ConsumeIntegralInRange(4, 7);
    col = in.ConsumeIntegralInRange(1, 19);
  }
}

// What an edit can store: an answer typed into the input box (any finite Single), the upper or
// lower bus, FreeNode (an answer of -1 or an erase), or the value of the start node of a stroke.
float EditedValue(FuzzedDataProvider& in, const field::State& state, const std::string& fa1) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return field::FreeNode;
    case 1:
      return 0;
    case 2:
      try {
        return platform::ToSingle(platform::StrToFloat(fa1));
      } catch (const platform::Error&) {
        return 0;
      }
    case 3: {
      int r = 0, c = 0;
      EditableNode(in, r, c);
      return state.FixedPotential[r][c];
    }
    case 4:
      return static_cast<float>(in.ConsumeIntegralInRange(-5, 40));
    default: {
      const float v = in.ConsumeFloatingPoint<float>();
      return std::isfinite(v) ? v : 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  platform::SetDecimalSeparator(in.ConsumeBool() ? ',' : '.');

  field::Controls controls;
  controls.bus_potential = NumberText(in);
  controls.accuracy = AccuracyText(in);
  controls.line_count = NumberText(in);
  controls.point_numbers = in.ConsumeBool();
  controls.node_values = in.ConsumeBool();
  controls.guides = in.ConsumeBool();
  controls.force_lines = in.ConsumeBool();
  controls.graph_paper = in.ConsumeBool();
  controls.equipotentials = in.ConsumeBool();
  controls.straight_lines = in.ConsumeBool();

  // On the heap, so that a read past the last grid is seen.
  auto state = std::make_unique<field::State>();
  field::Colours colours;
  field::SetStartColors(colours);
  try {
    field::ResetFixedNodes(*state, controls.bus_potential);
  } catch (const platform::Error&) {
    // The window keeps the grid as far as the reset got.
  }
  const int edits = in.ConsumeIntegralInRange(0, 32);
  for (int k = 0; k < edits && in.remaining_bytes() > 0; ++k) {
    int row = 0, col = 0;
    EditableNode(in, row, col);
    state->FixedPotential[row][col] = EditedValue(in, *state, controls.bus_potential);
  }

  testing::RecordingCanvas canvas;
  const int redraws = in.ConsumeBool() ? 2 : 1;  // the second starts from what the first left
  for (int k = 0; k < redraws; ++k) {
    try {
      picture::Redraw(*state, colours, controls, canvas);
    } catch (const platform::Error&) {
    }
  }
  return 0;
}
