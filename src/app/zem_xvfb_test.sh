#!/usr/bin/env bash
# zem on the real desktop backend, on a private X server, as a new user would
# start it: with a file on the command line; the window's pixels at scale 1
# and (after Ctrl+D) scale 2 equal the headless golden picture of the same
# layout; Space plays into SDL's disk audio driver and stops again; the GTK
# chooser, driven by xdotool, opens a sound and names two renders, the second
# over the first after the overwrite question; a file dropped through XDND
# opens.
# Everything it starts is stopped again.
#
# usage: zem_xvfb_test.sh ZEM GOLDEN.png XDND_DRAG
set -u

readonly kUsage="usage: zem_xvfb_test.sh ZEM GOLDEN.png XDND_DRAG"
zem=${1:?$kUsage}
golden=${2:?$kUsage}
drag=${3:?$kUsage}
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private_xvfb.sh"
require_tools "xvfb, xdotool, imagemagick" Xvfb xdotool import convert compare python3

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

start_private_xvfb "$work" 1024x900x24 || exit 1
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/played.raw"
# No accessibility bus and no portal: the plain session of a new user.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

# A 220 Hz tone, 16-bit mono at 22050 Hz: one second, and half a second to
# open later.
for sound in tone:22050 second:11025 dropped:5513; do
  python3 - "$work/${sound%%:*}.wav" "${sound##*:}" <<'PY'
import math, struct, sys
rate, n = 22050, int(sys.argv[2])
data = b"".join(struct.pack("<h", int(20000 * math.sin(2 * math.pi * 220 * i / rate))) for i in range(n))
fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
done

"$zem" "$work/tone.wav" >"$work/stdout" 2>"$work/err" &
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
  local name=$1 X Y WIDTH HEIGHT SCREEN WINDOW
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
xdotool key --window "$window" ctrl+d
convert "$golden" -scale 200% "$work/golden2.png"
expect_picture scale2 "$work/golden2.png"
xdotool key --window "$window" ctrl+d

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


# Waits for a window whose title is exactly $1 and gives it the keyboard.
focus_window() {
  local id=
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
    [[ -n $id ]] && break
    sleep 0.1
  done
  [[ -n $id ]] || return 1
  for _ in $(seq 50); do
    xdotool windowfocus "$id" 2>/dev/null
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$id" ]] && break
    sleep 0.2
  done
  sleep 0.5
}

# Clicks the main window at unit (x, y) of scale 1.
click_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
  xdotool mousemove 1023 899
}

# Clicks the main window at unit (x, y) until the chooser titled $3 shows,
# then gives it the keyboard. A click that comes while the last chooser is
# still closing finds the main window disabled and is refused, so it is
# repeated; a repeat while the chooser is opening is refused the same way.
open_chooser() {
  local try
  for try in 1 2 3 4; do
    click_at "$1" "$2"
    for _ in $(seq 50); do
      if [[ -n $(xdotool search --onlyvisible --name "^$3\$" 2>/dev/null) ]]; then
        focus_window "$3"
        return
      fi
      sleep 0.1
    done
  done
  return 1
}

# "open" in the chooser: the shorter sound, typed as a path.
if open_chooser 48 16 open; then
  xdotool key ctrl+l && sleep 0.5 && xdotool type --delay 20 "$work/second.wav" &&
    sleep 0.5 && xdotool key Return
else
  fail "the open chooser did not appear"
fi
sleep 1

# Render to a typed name without an extension: the chooser adds ".wav".
if open_chooser 164 16 save; then
  xdotool key ctrl+a && xdotool type --delay 20 "$work/render" && sleep 0.5 && xdotool key Return
else
  fail "the save chooser did not appear"
fi
for _ in $(seq 100); do
  [[ -s $work/render.wav ]] && break
  sleep 0.1
done
[[ -s $work/render.wav ]] || fail "the render wrote no $work/render.wav"
# Half a second rendered at 100 %: the chosen sound was opened.
size=$(stat -c %s "$work/render.wav" 2>/dev/null || echo 0)
((size > 20000 && size < 24000)) || fail "render.wav has $size bytes, not half a second's"
first=$(stat -c %Y.%s "$work/render.wav" 2>/dev/null)
sleep 1.1

# The same name again: the chooser asks before replacing it.
if open_chooser 164 16 save; then
  xdotool key ctrl+a && xdotool type --delay 20 "$work/render.wav" && sleep 0.5 &&
    xdotool key Return && sleep 1 && focus_window save && xdotool key alt+r
else
  fail "the second save chooser did not appear"
fi
for _ in $(seq 100); do
  [[ $(stat -c %Y.%s "$work/render.wav" 2>/dev/null) != "$first" ]] && break
  sleep 0.1
done
[[ $(stat -c %Y.%s "$work/render.wav" 2>/dev/null) != "$first" ]] ||
  fail "answering the overwrite question did not replace render.wav"

# A drop through XDND, then a render of what it opened.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 90)) $((Y + 200))
"$drag" "$window" $((X + 90)) $((Y + 200)) "$work/dropped.wav" || fail "the drag was refused"
xdotool mousemove 1023 899
sleep 1
if open_chooser 164 16 save; then
  xdotool key ctrl+a && xdotool type --delay 20 "$work/dropped-render" && sleep 0.5 &&
    xdotool key Return
else
  fail "the save chooser after the drop did not appear"
fi
for _ in $(seq 100); do
  [[ -s $work/dropped-render.wav ]] && break
  sleep 0.1
done
size=$(stat -c %s "$work/dropped-render.wav" 2>/dev/null || echo 0)
((size > 9000 && size < 13000)) || fail "dropped-render.wav has $size bytes, not a quarter second's"

kill -0 "$zem_pid" 2>/dev/null || fail "zem ended by itself"
((failures == 0)) && echo "PASS"
exit $((failures > 0))
