// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/soft_extended.h"

namespace {

using fieldlab::platform::SoftExtended;

constexpr int kRows = 12, kCols = 22;

// The solver's inner step over a grid: the mean of four neighbours in extended precision,
// stored as a float. Run once with long double and once with the software type.
template <typename Extended>
void MeanOfFour(benchmark::State& bench) {
  float grid[kRows][kCols];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) grid[r][c] = static_cast<float>(r * 7 + c) / 3.0f;
  }
  float next[kRows][kCols] = {};
  for (auto _ : bench) {
    for (int r = 1; r < kRows - 1; ++r) {
      for (int c = 1; c < kCols - 1; ++c) {
        const Extended sum =
            Extended(grid[r - 1][c]) + grid[r + 1][c] + grid[r][c - 1] + grid[r][c + 1];
        next[r][c] = static_cast<float>(sum / 4);
      }
    }
    benchmark::DoNotOptimize(next);
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations() * (kRows - 2) * (kCols - 2));
}

void BM_MeanOfFourLongDouble(benchmark::State& bench) {
  MeanOfFour<long double>(bench);
}
void BM_MeanOfFourSoft(benchmark::State& bench) {
  MeanOfFour<SoftExtended>(bench);
}
BENCHMARK(BM_MeanOfFourLongDouble);
BENCHMARK(BM_MeanOfFourSoft);

// One field-guide tick: atan of a quotient, then sine and cosine of the angle as a float.
void BM_SoftGuideTick(benchmark::State& bench) {
  float theta = 0;
  int i = 0;
  for (auto _ : bench) {
    const SoftExtended q = SoftExtended(0.0123 * (i++ % 97 - 48)) / 0.037f;
    theta = static_cast<float>(atan(q));
    const SoftExtended a = 10 * sin(SoftExtended(theta)), b = 10 * cos(SoftExtended(theta));
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_SoftGuideTick);

// A number as the board shows it, and a long text typed into an edit box.
void BM_SoftFormatScientific(benchmark::State& bench) {
  const SoftExtended v = SoftExtended(7.77f);
  for (auto _ : bench) benchmark::DoNotOptimize(FormatScientific(v, 14));
}
void BM_SoftParseDecimal(benchmark::State& bench) {
  const std::string text = "123.45678901234567890123e-30";
  for (auto _ : bench) benchmark::DoNotOptimize(fieldlab::platform::ParseDecimal(text));
}
BENCHMARK(BM_SoftFormatScientific);
BENCHMARK(BM_SoftParseDecimal);

}  // namespace
