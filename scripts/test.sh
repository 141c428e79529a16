#!/usr/bin/env bash
# Checks the format, then builds everything with warnings as errors and runs every test:
# the normal build with gcc (unit, widget, integration tests and a short benchmark smoke
# run), then the sanitizer build with clang (the same tests under ASan + UBSan, and
# short bounded fuzz runs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="${JOBS:-$(nproc)}"

echo "== format (.clang-format)"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git -C "$root" ls-files '*.cpp' '*.h')
else
  mapfile -t sources < <(cd "$root" && find src tests bench fuzz tools -name '*.cpp' -o -name '*.h')
fi
(cd "$root" && clang-format --dry-run --Werror "${sources[@]}")

echo "== normal build"
CC=gcc CXX=g++ "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQUELL_WERROR=ON
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs")

echo "== benchmarks (smoke run)"
for bench in "$root"/build/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  "$bench" --benchmark_min_time=0.05 >/dev/null
done

echo "== sanitizer build (ASan + UBSan, clang)"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTARQUELL_WERROR=ON \
  -DTARQUELL_SANITIZE=ON -DTARQUELL_FUZZ=ON -DTARQUELL_BENCH=OFF
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs")

echo "== fuzzing (bounded)"
for fuzzer in "$root"/build-asan/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="$root/build-asan/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  # A target's own libFuzzer flags, one per line; they win over the ones before them.
  # -timeout bounds one input, well above the slowest ordinary input of any target, so
  # a hang fails the run at once; a slower target sets its own.
  options=()
  [ -f "$root/fuzz/$name.options" ] && mapfile -t options <"$root/fuzz/$name.options"
  "$fuzzer" -max_total_time=30 -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "${options[@]}" "$corpus" $seeds
done
echo "All tests passed."
