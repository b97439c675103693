// SPDX-License-Identifier: MIT
// Layout files: any bytes either open or are refused with a LayoutError, never anything else;
// and a layout that opens writes a file that opens to the same layout, bit for bit.
//
// Input: one control byte (bit 0: decimal separator comma or period), then the file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "layout/layout_file.h"
#include "platform/numbers.h"

namespace {

using fieldlab::layout::Layout;
using fieldlab::layout::LayoutError;
using fieldlab::layout::ReadLayout;
using fieldlab::layout::SameLayout;
using fieldlab::layout::WriteLayout;

[[noreturn]] void Violated(const char* what, const std::string& detail) {
  std::fprintf(stderr, "property violated: %s:\n%s\n", what, detail.c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fieldlab::platform::SetDecimalSeparator(data[0] & 1 ? '.' : ',');
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  Layout layout;
  try {
    layout = ReadLayout(file);
  } catch (const LayoutError&) {
    return 0;
  }
  const std::string written = WriteLayout(layout);
  Layout again;
  try {
    again = ReadLayout(written);
  } catch (const LayoutError& error) {
    Violated(error.what(), written);
  }
  if (!SameLayout(again, layout)) Violated("the written file opens to another layout", written);
  return 0;
}
