// SPDX-License-Identifier: MIT
#pragma once
// The potentials a student measured at the 84 points on the physical model, as typed into the
// table: each cell keeps the text and what it means.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "field/domain.h"

namespace fieldlab::lab {

struct Cell {
  std::string text;            // as typed; empty for a point not measured
  std::optional<float> value;  // the measurement, when the text is one
  std::string problem;         // why a text is none, in Russian; empty otherwise
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Point n at [n - 1].
using Cells = std::array<Cell, field::kMeasuringPoints>;
// What a layout file keeps of them: the values alone.
using Values = std::array<std::optional<float>, field::kMeasuringPoints>;

// A text typed or pasted into a cell: blanks around it, an optional sign, digits with a comma
// or a period, an optional exponent. The nearest Single, which must be finite.
Cell ReadCell(std::string_view text);
// The cell of a value from a file: its shortest text with the current decimal separator.
Cell CellOf(float value);

Values ValuesOf(const Cells& cells);
Cells CellsOf(const Values& values);

}  // namespace fieldlab::lab
