// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include "platform/numbers.h"

namespace {

using namespace fieldlab::platform;

void BM_StrToFloat(benchmark::State& bench) {
  SetDecimalSeparator(',');
  // The comma in the text needs the separator set above.
  for (auto _ : bench) benchmark::DoNotOptimize(StrToFloat("0,01"));
}
BENCHMARK(BM_StrToFloat);

void BM_FloatToStr(benchmark::State& bench) {
  SetDecimalSeparator(',');
  // Exactly a Single, with more than 15 digits, so the text is rounded: 5,99996376037598.
  for (auto _ : bench) benchmark::DoNotOptimize(FloatToStr(5.9999637603759765625));
}
BENCHMARK(BM_FloatToStr);

}  // namespace
