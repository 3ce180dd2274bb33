#!/usr/bin/env bash
# Installs what is missing, builds zem-render, makes a few seconds of sound
# and renders it twice as long and three semitones down into out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
build="$root/build/demo"
mkdir -p "$root/build" "$root/out"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem-render -j"$(nproc)"

sample="$root/out/demo.wav"
result="$root/out/demo_stretched.wav"
# A plucked chord over a slow sweep: four seconds, stereo, 44.1 kHz, 16 bits.
sox -n -r 44100 -c 2 -b 16 "$sample" synth 4 pluck C3 pluck E3 pluck G3 sine 220-440 \
  remix 1,3 2,4 fade 0 4 0.3 norm -3
"$build/src/cli/zem-render" --duration 200 --pitch -3 "$sample" "$result"
echo "sample:   $sample"
echo "rendered: $result"
"$build/src/cli/zem-render" --info "$result"
