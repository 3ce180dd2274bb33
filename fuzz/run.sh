#!/usr/bin/env bash
# Builds the fuzz target of the WAVE load with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for SECONDS (25 by default), starting
# from small files of every format ZEM reads, made with sox (several ADPCM
# blocks each, so that a block after the first is reached). What it finds is
# kept in build/fuzz/corpus for the next run; a crash leaves its input in
# build/fuzz/crashes and fails the run.
#   usage: bash fuzz/run.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-25}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: skipped, clang++ is not installed (Debian packages clang and libclang-rt-14-dev)"
  exit 0
fi

build="$root/build/fuzz"
mkdir -p "$build"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_FUZZ=ON \
  -DZEM_TESTS=OFF > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target wave_load_fuzzer -j"$(nproc)" > "$build.build.log" 2>&1 ||
  { cat "$build.build.log"; exit 1; }

seeds="$build/seeds"
mkdir -p "$seeds" "$build/corpus" "$build/crashes"
if command -v sox >/dev/null; then
  for channels in 1 2; do
    for encoding in "-e unsigned -b 8" "-e signed -b 16" "-e signed -b 24" "-e signed -b 32" \
                    "-e float -b 32" "-e ms-adpcm" "-e ima-adpcm"; do
      name=$(tr -d ' -' <<<"$encoding")_$channels.wav
      # shellcheck disable=SC2086
      sox -n -r 8000 -c "$channels" $encoding "$seeds/$name" synth 0.1 sine 440 2>/dev/null
    done
  done
else
  echo "fuzz: sox is not installed, starting without seed files"
fi

log="$build/fuzz.log"
if ! "$build/fuzz/wave_load_fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
     -dict="$root/fuzz/wave.dict" -artifact_prefix="$build/crashes/" \
     "$build/corpus" "$seeds" > "$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzz: the WAVE load failed on an input; see $build/crashes"
  exit 1
fi
echo "fuzz: $(grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log")"
