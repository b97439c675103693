// SPDX-License-Identifier: MIT
// A block pasted into the table of measurements: any bytes are either taken or refused with a
// PasteError, never anything else; what is taken names points from the first row on, each at
// most once, with a number in every cell that is not cleared.
//
// Input: one control byte (the first row, 1..84), then the block.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lab/paste.h"

namespace {

[[noreturn]] void Violated(const char* what, int point) {
  std::fprintf(stderr, "property violated: %s (point %d)\n", what, point);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fieldlab::field::kMeasuringPoints;
  if (size == 0) return 0;
  const int first = data[0] % kMeasuringPoints + 1;
  const std::string_view block(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::pair<int, fieldlab::lab::Cell>> cells;
  try {
    cells = fieldlab::lab::ReadPaste(block, first);
  } catch (const fieldlab::lab::PasteError&) {
    return 0;
  }
  std::array<bool, kMeasuringPoints + 1> seen{};
  for (const auto& [point, cell] : cells) {
    if (point < 1 || point > kMeasuringPoints) Violated("a point outside the table", point);
    if (seen[point]) Violated("a point filled twice", point);
    seen[point] = true;
    if (!cell.problem.empty()) Violated("a bad cell taken", point);
    // Only a cleared cell has no value.
    if (!cell.value && cell != fieldlab::lab::Cell{}) Violated("a text without a value", point);
  }
  return 0;
}
