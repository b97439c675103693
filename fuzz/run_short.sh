#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang and runs each one for a while on its committed corpus.
#   fuzz/run_short.sh SECONDS [BUILD_DIR]     (BUILD_DIR defaults to build-fuzz in the repo)
# New inputs and crash files go under BUILD_DIR, never into the repo. Exits non-zero when a
# target crashes, fails a property, runs out of memory or takes too long on one input.
set -euo pipefail

seconds=${1:?usage: fuzz/run_short.sh SECONDS [BUILD_DIR]}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$repo/build-fuzz}
case $seconds in '' | *[!0-9]*)
  echo "SECONDS must be a whole number" >&2
  exit 2
  ;;
esac

for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found (Debian packages: clang libclang-rt-14-dev)" >&2
    exit 2
  fi
done

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DFIELDLAB_FUZZ=ON -DFIELDLAB_TESTS=OFF -DFIELDLAB_GUI=OFF \
  -DFIELDLAB_BENCH=OFF >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  exit 1
}
cmake --build "$build" -j"$(nproc)" --target fuzz_numbers fuzz_numbers_soft fuzz_redraw fuzz_layout fuzz_paste

status=0
for target in fuzz_numbers fuzz_numbers_soft fuzz_redraw fuzz_layout fuzz_paste; do
  work="$build/fuzz/run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$repo/fuzz/corpus/${target%_soft}/"* "$work/corpus/" 2>/dev/null || true
  echo "== $target: ${seconds}s"
  # One input may take a fraction of a second (a solve that hits its sweep bound under the
  # sanitizers); far beyond that is a fault.
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
    >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "FAILED: $target; input in $work/artifacts/" >&2
    status=1
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$work/log" || true
  fi
done
exit $status
