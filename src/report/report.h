// SPDX-License-Identifier: MIT
#pragma once
// The report file of the 84 measuring points.
#include <filesystem>
#include <string>
#include <string_view>

#include "field/state.h"

namespace fieldlab::report {

// One value of the report: two decimals with a period, halves away from zero on the exact value
// of the Single, right-aligned in 5. Magnitudes of 1e36 and more: d.ddE+XX.
std::string FormatValue(float value);

// The whole file: 28 lines of three entries " f(n)=value    ", each line ending in CR LF.
std::string ReportText(const field::State& state);

// Replaces the file at path with the report from Potential, whole or not at all (see
// WriteWholeFile). A failure raises platform::IoError and leaves the old file as it was.
void WriteReport(const field::State& state, const std::filesystem::path& path);

// What "печать значений в файл" says once the report is written.
inline constexpr const char* kValuesWritten = "СДЕЛАНО!\rИщите потенциалы в файле \"potenc.txt\" !";

// Replaces "potenc.txt" in the current folder with the report's bytes (see WriteWholeFile) and
// returns the full path of the file written. A failure raises platform::IoError.
std::filesystem::path WriteValuesHere(std::string_view report);

}  // namespace fieldlab::report
