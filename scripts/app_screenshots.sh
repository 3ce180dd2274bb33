#!/usr/bin/env bash
# Photographs ZEM's window on a private X server at scale 1, with a sample
# sound loaded: docs/zem-graph-off.png as it opens, then docs/zem-graph-on.png
# after a click on the "graph" check box. Builds zem, starts Xvfb, makes the
# demo's sound with sox, and stops everything it started again.
#
# usage: app_screenshots.sh [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs}

for tool in Xvfb xdotool xwininfo import sox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "app_screenshots.sh: '$tool' is missing; run scripts/setup.sh" >&2
    exit 1
  fi
done

build="$root/build/screenshot"
mkdir -p "$root/build" "$out"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem -j4 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-app-shot.XXXXXX")
xvfb_pid=
zem_pid=
cleanup() {
  if [[ -n $zem_pid ]]; then kill "$zem_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/private_xvfb.sh"
start_private_xvfb "$work" 800x600x24 || exit 1
export SDL_AUDIODRIVER=dummy

# The demo's sound (scripts/demo.sh): a plucked chord over a slow sweep.
sox -n -r 44100 -c 2 -b 16 "$work/demo.wav" synth 4 pluck C3 pluck E3 pluck G3 sine 220-440 \
  remix 1,3 2,4 fade 0 4 0.3 norm -3
"$build/src/app/zem" "$work/demo.wav" >"$work/out" 2>"$work/err" &
zem_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^ZEM$' 2>/dev/null | head -n1) || true
  [[ -n $window ]] && break
  kill -0 "$zem_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -n $window ]] || { echo "ZEM's window never showed" >&2; cat "$work/err" >&2; exit 1; }

geometry() { xwininfo -id "$window" | sed -n "s/^ *$1: *//p"; }
# Waits until the window's client area is that wide and high, then lets it
# paint.
await_size() {
  for _ in $(seq 100); do
    [[ "$(geometry Width)x$(geometry Height)" == "$1x$2" ]] && break
    sleep 0.05
  done
  [[ "$(geometry Width)x$(geometry Height)" == "$1x$2" ]] ||
    { echo "the window is $(geometry Width)x$(geometry Height), not $1x$2" >&2; exit 1; }
  sleep 0.5
}
await_size 182 350
left=$(geometry "Absolute upper-left X")
top=$(geometry "Absolute upper-left Y")
# The pointer rests off the window, so that nothing shows its hover look.
xdotool mousemove 790 590
import -window "$window" "$out/zem-graph-off.png"

# The "graph" check box: options panel at (4, 264), its box at (104, 22).
xdotool mousemove $((left + 112)) $((top + 290)) click 1 sleep 0.1 mousemove 790 590
await_size 236 438
import -window "$window" "$out/zem-graph-on.png"
echo "wrote $out/zem-graph-off.png and $out/zem-graph-on.png"
