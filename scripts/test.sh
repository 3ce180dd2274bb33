#!/usr/bin/env bash
# Builds ZEM and runs the whole test suite, with warnings as errors: as
# released (Release, which the benchmarks use, and RelWithDebInfo), then under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the WAVE load
# for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

run() {
  local dir=$1 type=$2; shift 2
  echo "== $type${*:+ $*}"
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DZEM_WERROR=ON "$@" \
    > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

mkdir -p "$root/build"
run "$root/build/release" Release
run "$root/build/relwithdebinfo" RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run "$root/build/sanitize" RelWithDebInfo -DZEM_SANITIZE=ON
echo "== fuzzing the WAVE load"
bash "$root/fuzz/run.sh" 25
