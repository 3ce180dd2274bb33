#!/usr/bin/env bash
# Photographs zem-graph-demo on a private X server into docs/graph.png: builds
# the demo, starts Xvfb, draws a few points on the pitch curve with xdotool,
# switches curves once and back, rests the pointer on a point so that the
# tooltip shows, and crops the screen to the demo's window. Everything it
# starts is stopped again.
#
# usage: graph_screenshot.sh [OUTPUT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$root/docs/graph.png}

for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "graph_screenshot.sh: '$tool' is missing; run scripts/setup.sh" >&2
    exit 1
  fi
done

build="$root/build/screenshot"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem-graph-demo -j4 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-graph-shot.XXXXXX")
xvfb_pid=
demo_pid=
cleanup() {
  if [[ -n $demo_pid ]]; then kill "$demo_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/private_xvfb.sh"
start_private_xvfb "$work" 800x600x24 || exit 1

scale=2
"$build/src/graph/zem-graph-demo" --scale "$scale" >"$work/out" 2>"$work/err" &
demo_pid=$!
for _ in $(seq 100); do
  grep -q '^ready' "$work/out" && break
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.05
done
grep -q '^ready' "$work/out" ||
  { echo "the demo never got ready" >&2; cat "$work/err" >&2; exit 1; }
read -r _ left top _ < <(grep '^ready' "$work/out")

# A logical graph pixel (x, y) on the screen.
at() { echo "$((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))"; }
press_drag() {  # from (x1, y1) to (x2, y2) with the left button
  xdotool mousemove $(at "$1" "$2") sleep 0.05 mousedown 1 sleep 0.05 \
    mousemove $(at "$3" "$4") sleep 0.05 mouseup 1 sleep 0.05
}
# Points on the pitch curve (flat on row 50), then a smooth shape for one.
press_drag 40 50 45 20
press_drag 100 50 100 75
press_drag 160 50 150 30
xdotool key 4 sleep 0.05
# The duration curve gets one point, then pitch is current again.
xdotool key w sleep 0.05
press_drag 120 50 120 65
xdotool key q sleep 0.05
# A click on the window above the graph gives it the focus again (without
# a window manager a shown tooltip may have taken it); then the pointer
# rests on the point at (45, 20) and the tooltip tracks it.
xdotool mousemove $(at 100 -60) click 1 sleep 0.2
xdotool mousemove $(at 46 21) sleep 0.1 mousemove $(at 45 20)
sleep 0.5

import -window root "$work/shot.png"
width=$((236 * scale))
height=$((188 * scale))
convert "$work/shot.png" -crop "${width}x${height}+$((left - 12 * scale))+$((top - 76 * scale))" \
  +repage "$output"
echo "wrote $output"
