// SPDX-License-Identifier: MIT
#pragma once
// The table of the 84 measuring points: the potential of the last solve beside the measured one,
// the deviation in volts and in percent of fa, a summary, and the same as a CSV file.
#include <array>
#include <optional>
#include <string>

#include "field/state.h"
#include "lab/cells.h"

namespace fieldlab::lab {

// How close a measurement comes to the model, in percent of fa as the table shows it.
enum class Grade { Close, Fair, Far };  // within 2 %, within 5 %, beyond
inline constexpr long kCloseLimit = 2;  // percent
inline constexpr long kFairLimit = 5;

struct Row {
  int point = 0;
  float computed = 0;                // Potential of the point
  std::optional<float> measured;
  std::optional<double> deviation;   // measured - computed, volts
  std::optional<double> percent;     // the deviation in percent of |fa|; none when fa is 0
  std::optional<Grade> grade;
};

struct Table {
  std::array<Row, field::kMeasuringPoints> rows;  // point n at [n - 1]
  double fa = 0;
  int measured = 0;
  int largest_point = 0;  // of the largest deviation in magnitude, the first of equals; 0: none
  double largest_deviation = 0;          // its magnitude
  std::optional<double> mean_deviation;  // of the magnitudes
};

// From the last solve's Potential and Fa.
Table MakeTable(const field::State& state, const Cells& cells);

// The texts of the table, with the current decimal separator: the computed value as the report
// file writes it, the deviation with two decimals and a sign, the percentage with one.
std::string ComputedText(float value);
std::string MeasuredText(float value);
std::string DeviationText(double volts);
std::string PercentText(double percent);
// "измерено точек: 3 из 84; наибольшее отклонение ... в точке 17; среднее по модулю ...".
std::string SummaryText(const Table& table);

// UTF-8 with a byte order mark, so that spreadsheets take it for UTF-8; fields separated by
// semicolons, the decimal separator given, lines ending in CR LF. A header line, then one line
// a point; the fields of what was not measured stay empty.
std::string TableCsv(const Table& table, char decimal);

}  // namespace fieldlab::lab
