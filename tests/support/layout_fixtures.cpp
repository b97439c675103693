// SPDX-License-Identifier: MIT
#include "layout_fixtures.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "field/controls.h"
#include "field/domain.h"
#include "field/geometry.h"
#include "picture/colour_scheme.h"
#include "platform/bit_cast.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace fieldlab::testing {

namespace {

// Draws layouts and sheets from the caller's generator, and builds one large layout with no
// randomness. The small helpers pick a list entry, a text or a number, and the two random builders
// call them field by field. All draws share one generator, so the order of the calls is part of
// the result: a draw added, removed or moved changes everything after it for a given seed.
template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& items) {
  // The upper bound is inclusive, hence the - 1; the list must not be empty, or size() - 1 would
  // wrap round.
  return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

// The length counts pieces, not characters: eight times "ЛАБА" makes 32 letters, while a length of
// 0 or only empty pieces give an empty text. "\\n" is a backslash and an n, not a line break.
std::string RandomText(std::mt19937& random) {
  const std::vector<std::string> pieces = {
      "0",  "1", "5", "18", ",",    ".", "-",    "e",    " ",   "\t", "\"",
      "\\", "#", "=", "й",  "ЛАБА", "x", "\x01", "\x7f", "\\n", "𝜑",  "",
  };
  std::string text;
  const int length = std::uniform_int_distribution<int>(0, 8)(random);
  for (int i = 0; i < length; ++i) text += Pick(random, pieces);
  return text;
}

// Three draws in ten come from the list of edge values. The others are raw bit patterns, which
// spread over all magnitudes and both signs; about one in 256 is an infinity or a NaN and is drawn
// again.
float RandomValue(std::mt19937& random) {
  const std::vector<float> special = {-0.0f,
                                      0.0f,
                                      field::FreeNode,
                                      std::numeric_limits<float>::denorm_min(),
                                      -std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::max(),
                                      -std::numeric_limits<float>::max(),
                                      0.1f,
                                      7.0f,
                                      18.0f};
  if (std::bernoulli_distribution(0.3)(random)) return Pick(random, special);
  for (;;) {
    const auto bits = static_cast<std::uint32_t>(random());
    const float value = platform::BitCast<float>(bits);
    if (std::isfinite(value)) return value;
  }
}

}  // namespace

// The range test comes first, so the rims, such as row 0, are outside even in a column of the bar.
bool InCross(int row, int col) {
  return row >= 1 && row <= field::kRows && col >= 1 && col <= field::kColumns &&
         (field::InBarColumns(col) || field::InArmRows(row));
}

layout::Layout RandomLayout(std::mt19937& random) {
  const std::string sep(1, platform::DecimalSeparator());
  // Numbers use the separator in force at the call, so it must not change before the layout is
  // used. "abc" and the empty text are no numbers, and 1e5000 is far beyond Single.
  const std::vector<std::string> bus_texts = {
      "18",  "-1",  "0", "25" + sep + "5", "-3" + sep + "25",
      " 7 ", "abc", "",  "1e5000",         "1" + sep + "5e3"};
  auto coin = [&] { return std::bernoulli_distribution(0.5)(random); };

  layout::Layout layout;
  field::Controls& controls = layout.controls;
  controls.bus_potential = coin() ? Pick(random, bus_texts) : RandomText(random);
  controls.accuracy = RandomText(random);
  controls.line_count = RandomText(random);
  for (bool* on :
       {&controls.point_numbers, &controls.node_values, &controls.guides, &controls.force_lines,
        &controls.graph_paper, &controls.equipotentials, &controls.straight_lines}) {
    *on = coin();
  }

  field::SetStartColors(layout.colours);
  for (platform::TColor* colour :
       {&layout.colours.EquipotentialColor, &layout.colours.GridTextColor,
        &layout.colours.FrameColor, &layout.colours.BackgroundColor, &layout.colours.GuideColor,
        &layout.colours.LevelColors[0], &layout.colours.LevelColors[4]}) {
    // Drawn even when the start colour is kept, which happens in 0.8 * 0.5 = 40% of cases; 20%
    // become system colours and 40% RGB.
    const auto bits = static_cast<std::uint32_t>(random());
    if (std::bernoulli_distribution(0.2)(random)) {
      *colour = platform::SystemColor(bits & 0xFFu);
    } else if (coin()) {
      *colour = bits & 0xFFFFFFu;
    }
  }

  // A number beyond Single never stays in fa1: the window puts 0 in its place.
  try {
    // Replaces the whole grid, so it has to run before single nodes are set.
    layout.fixed = layout::GridAfterReset(controls.bus_potential);
  } catch (const platform::FloatError&) {
    // The text changes along with the grid, so that the two still agree.
    controls.bus_potential = std::string(1, '0');  // GCC 12 warns falsely on the literal
    layout.fixed = layout::GridAfterReset(controls.bus_potential);
  }
  // An upper limit: positions outside the cross are dropped, not redrawn, and a repeated one
  // overwrites the earlier value.
  const int nodes = std::uniform_int_distribution<int>(0, 60)(random);
  for (int i = 0; i < nodes; ++i) {
    const int r = std::uniform_int_distribution<int>(1, field::kRows)(random);
    const int c = std::uniform_int_distribution<int>(1, field::kColumns)(random);
    if (InCross(r, c)) layout.fixed[r][c] = RandomValue(random);
  }
  return layout;
}

layout::Sheet RandomSheet(std::mt19937& random) {
  auto coin = [&] { return std::bernoulli_distribution(0.5)(random); };
  layout::Sheet sheet;
  for (std::string* text : {&sheet.student, &sheet.group, &sheet.variant, &sheet.task}) {
    if (coin()) *text = RandomText(random);
  }
  const std::vector<std::string> heading = {"# Лабораторная 3", "#", "  # вариант 7  ", "",
                                            "#\tтабуляция \"в кавычках\" # и решётка"};
  const int lines = std::uniform_int_distribution<int>(0, 4)(random);
  for (int i = 0; i < lines; ++i) sheet.heading.push_back(Pick(random, heading));
  // Blank lines around the heading are not kept.
  while (!sheet.heading.empty() && sheet.heading.back().empty()) sheet.heading.pop_back();
  while (!sheet.heading.empty() && sheet.heading.front().empty()) sheet.heading.erase(sheet.heading.begin());
  const int measured = std::uniform_int_distribution<int>(0, 84)(random);
  for (int i = 0; i < measured; ++i) {
    // Drawn in its own statement, ahead of the index, to keep the order of draws plain. A repeated
    // index overwrites, so fewer than `measured` values may remain.
    float value = RandomValue(random);
    sheet.measured[std::uniform_int_distribution<int>(0, 83)(random)] = value;
  }
  return sheet;
}

layout::Layout FullestLayout() {
  layout::Layout layout;
  layout.controls = field::DefaultControls();
  field::SetStartColors(layout.colours);
  layout.fixed = layout::GridAfterReset(layout.controls.bus_potential);
  for (int r = 1; r <= field::kRows; ++r) {
    for (int c = 1; c <= field::kColumns; ++c) {
      // The factor differs from node to node: row 5, column 8 gives 508 and so about 6.27e-28. The
      // negative exponent lengthens the written number.
      if (InCross(r, c)) layout.fixed[r][c] = 1.23456791e-30f * float(r * 100 + c);
    }
  }
  for (int n = 1; n <= field::kMeasuringPoints; ++n) {
    // Points count from 1 and the array from 0; the minus sign adds one more character.
    layout.sheet.measured[n - 1] = -1.23456791e-30f * float(n);
  }
  return layout;
}

}  // namespace fieldlab::testing
