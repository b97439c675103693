#pragma once
// The report file of the 84 measuring points.
#include <string>

#include "field/state.h"
#include "platform/dialogs.h"

namespace fieldlab::report {

// One value of the report: two decimals with a period, halves away from zero on the exact value
// of the Single, right-aligned in 5. Magnitudes of 1e36 and more: d.ddE+XX.
std::string FormatValue(float value);

// The whole file: 28 lines of three entries " f(n)=value    ", each line ending in CR LF.
std::string ReportText(const field::State& state);

// Creates or truncates the file at path and writes the report from Potential. The first failing
// file operation raises platform::IoError; a partly written regular file is then removed.
void WriteReport(const field::State& state, const std::string& path);

// Writes "potenc.txt" in the current folder from the last solve, then tells where it is.
// A failing file operation raises platform::IoError and no completion message is shown.
void PrintValuesToFile(const field::State& state, platform::Dialogs& dialogs);

}  // namespace fieldlab::report
