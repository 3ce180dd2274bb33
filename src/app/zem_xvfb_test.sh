#!/usr/bin/env bash
# zem on the real desktop backend, on a private X server, as a new user would
# start it: with a file on the command line, Space plays into SDL's disk audio
# driver and stops again, and the window's pixels at scale 1 and (after
# Ctrl+D) scale 2 equal the headless golden picture of the same layout.
# Everything it starts is stopped again.
#
# usage: zem_xvfb_test.sh ZEM GOLDEN.png
set -u

zem=${1:?usage: zem_xvfb_test.sh ZEM GOLDEN.png}
golden=${2:?usage: zem_xvfb_test.sh ZEM GOLDEN.png}
readonly kSkip=77
for tool in Xvfb xdotool import convert compare python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed (Debian packages: xvfb, xdotool, imagemagick)"
    exit "$kSkip"
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-app-xvfb.XXXXXX")
xvfb_pid=
zem_pid=
cleanup() {
  if [[ -n $zem_pid ]]; then kill "$zem_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/played.raw"

# One second of a 220 Hz tone, 16-bit mono at 22050 Hz.
python3 - "$work/tone.wav" <<'PY'
import math, struct, sys
rate, n = 22050, 22050
data = b"".join(struct.pack("<h", int(20000 * math.sin(2 * math.pi * 220 * i / rate))) for i in range(n))
fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY

"$zem" "$work/tone.wav" >"$work/out" 2>"$work/err" &
zem_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^ZEM$' 2>/dev/null | head -n1)
  [[ -n $window ]] && break
  kill -0 "$zem_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $window ]]; then
  echo "FAIL: no ZEM window appeared"
  cat "$work/err"
  exit 1
fi
# The pointer out of the way, so that nothing is hot.
xdotool mousemove 1023 899

# The window's client area at its place on the screen, as a PNG.
shoot() {
  local name=$1 x y w h
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$name.png" 2>/dev/null
}

# The screen catches up with a paint a little later than the program makes it.
expect_picture() {
  local name=$1 want=$2 diff
  for _ in $(seq 30); do
    shoot "$name"
    diff=$(compare -metric AE "$work/$name.png" "$want" null: 2>&1)
    [[ $diff == 0 ]] && return 0
    sleep 0.1
  done
  fail "$name differs from $want in $diff pixels"
  cp "$work/$name.png" "${TMPDIR:-/tmp}/zem-xvfb-$name.png" 2>/dev/null
}

expect_picture scale1 "$golden"

xdotool key --window "$window" space
sleep 1
played=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
((played > 0)) || fail "Space played nothing into the disk driver"
xdotool key --window "$window" space
sleep 0.3
before=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
sleep 0.5
after=$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)
((before == after)) || fail "the sound went on after the second Space ($before, then $after bytes)"

xdotool key --window "$window" ctrl+d
convert "$golden" -scale 200% "$work/golden2.png"
expect_picture scale2 "$work/golden2.png"

kill -0 "$zem_pid" 2>/dev/null || fail "zem ended by itself"
((failures == 0)) && echo "PASS"
exit $((failures > 0))
