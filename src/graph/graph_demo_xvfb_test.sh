#!/usr/bin/env bash
# zem-graph-demo on the real desktop backend, on a private X server: the
# tooltip shows over a point, a drag adds a point where the pointer lets go,
# and W makes the duration curve current. Pixels are read from screenshots of
# the root window. Everything it starts is stopped again.
#
# usage: graph_demo_xvfb_test.sh DEMO
set -u

demo=${1:?usage: graph_demo_xvfb_test.sh DEMO}
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private_xvfb.sh"
require_tools "xvfb, xdotool, imagemagick" Xvfb xdotool import convert

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-graph-xvfb.XXXXXX")
xvfb_pid=
demo_pid=
cleanup() {
  if [[ -n $demo_pid ]]; then kill "$demo_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work" 800x600x24 || exit 1

scale=2
"$demo" --scale "$scale" >"$work/out" 2>"$work/err" &
demo_pid=$!
for _ in $(seq 100); do
  grep -q '^ready' "$work/out" && break
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.05
done
if ! grep -q '^ready' "$work/out"; then
  echo "FAIL: the demo never got ready"
  cat "$work/err"
  exit 1
fi
read -r _ left top _ < <(grep '^ready' "$work/out")

# The screen position of logical graph pixel (x, y): the middle of its block.
at() { echo "$((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))"; }

# Colour at screen (x, y) of a fresh screenshot, as "r,g,b".
pixel() {
  import -window root "$work/shot.png" 2>/dev/null
  local p="p{$1,$2}"
  convert "$work/shot.png" -format "%[fx:int(255*$p.r)],%[fx:int(255*$p.g)],%[fx:int(255*$p.b)]" info:
}

# The screen catches up with a paint a little later than the demo makes it.
expect_pixel() {
  local x=$1 y=$2 want=$3 what=$4 got
  for _ in $(seq 20); do
    got=$(pixel "$x" "$y")
    [[ $got == "$want" ]] && return 0
    sleep 0.1
  done
  fail "$what: pixel ($x, $y) is $got, expected $want"
}

readonly pitch_light="151,208,179"
readonly duration_light="231,200,132"
readonly tooltip_face="40,40,40"

# The flat pitch curve lies on the centre row 49 (its points on row 50).
expect_pixel $(at 60 49) "$pitch_light" "the pitch curve after the first paint"

# Resting on the first point shows its value below and right of the pointer.
xdotool mousemove $(at 1 50)
read -r px py < <(at 1 50)
expect_pixel $((px + 12 + 4)) $((py + 16 + 4)) "$tooltip_face" "the tooltip over the first point"

# A drag from beside the curve adds a point that follows to (100, 20); the
# selected point's box is filled.
xdotool mousemove $(at 100 60) sleep 0.1 mousedown 1 sleep 0.1 mousemove $(at 100 40) sleep 0.1 \
  mousemove $(at 100 20) sleep 0.1 mouseup 1
expect_pixel $(at 100 20) "$pitch_light" "the new point's filled box"
expect_pixel $(at 100 60) "0,0,0" "nothing left where the drag began"

# W: the duration curve is current, its end boxes bright on top.
xdotool key w
expect_pixel $(at 0 47) "$duration_light" "the duration curve's first box"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  echo "--- demo output:"; cat "$work/out"; echo "--- demo errors:"; cat "$work/err"
  exit 1
fi
echo "all checks passed"
