// SPDX-License-Identifier: MIT
// Prints the CSV table of a layout file's measured points as the core makes it, with a period:
// table_for LAYOUT. The end-to-end scripts compare the command line's --table against it.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "field/solver.h"
#include "field/state.h"
#include "lab/cells.h"
#include "lab/table.h"
#include "layout/layout_file.h"
#include "platform/numbers.h"

int main(int argc, char** argv) {
  using namespace fieldlab;
  if (argc != 2) {
    std::fprintf(stderr, "usage: table_for LAYOUT\n");
    return 2;
  }
  try {
    platform::SetDecimalSeparator('.');
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const layout::Layout layout = layout::ReadLayout(text);
    field::State state;
    state.FixedPotential = layout.fixed;
    field::SolveField(state, layout.controls);
    const std::string csv =
        lab::TableCsv(lab::MakeTable(state, lab::CellsOf(layout.sheet.measured)), '.');
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
