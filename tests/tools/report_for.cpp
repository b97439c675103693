// SPDX-License-Identifier: MIT
// Prints the report file the core writes for the default controls with some nodes fixed at one
// value: report_for VALUE ROW COL [ROW COL ...]. The end-to-end scripts compare against it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "field/domain.h"
#include "field/solver.h"
#include "platform/numbers.h"
#include "report/report.h"

int main(int argc, char** argv) {
  using namespace fieldlab;
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: report_for VALUE ROW COL [ROW COL ...]\n");
    return 2;
  }
  try {
    platform::SetDecimalSeparator('.');
    const field::Controls controls = field::DefaultControls();
    field::State state;
    field::ResetFixedNodes(state, controls.bus_potential);
    const float value = platform::ToSingle(platform::StrToFloat(argv[1]));
    for (int i = 2; i + 1 < argc; i += 2) {
      const int row = platform::StrToInt(argv[i]);
      const int col = platform::StrToInt(argv[i + 1]);
      if (row < 1 || row > field::kRows || col < 1 || col > field::kColumns) {
        std::fprintf(stderr, "no node %d %d\n", row, col);
        return 2;
      }
      state.FixedPotential[row][col] = value;
    }
    field::SolveField(state, controls);
    const std::string text = report::ReportText(state);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
