#!/usr/bin/env bash
# Runs the desktop backend for real on a private X server: starts Xvfb on a
# free display, runs the probe program, clicks and types with xdotool, takes
# screenshots of the root window and compares pixels with what the probe was
# told to paint. Everything it starts is stopped again, whatever happens.
#
# usage: xvfb_click_test.sh PROBE
set -u

probe=${1:?usage: xvfb_click_test.sh PROBE}
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/private_xvfb.sh"
require_tools "xvfb, xdotool, x11-utils, imagemagick" Xvfb xdotool xwininfo import convert

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-xvfb.XXXXXX")
xvfb_pid=
probe_pid=
cleanup() {
  if [[ -n $probe_pid ]]; then kill "$probe_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a server with the colour depth given.
start_server() {
  start_private_xvfb "$work" "640x480x$1" || exit 1
}

# The probe reads commands from a fifo and reports on stdout; each report is
# one line, so the script can wait for exactly the line it expects.
start_probe() {
  rm -f "$work/commands" "$work/out" "$work/err"
  mkfifo "$work/commands"
  "$probe" <"$work/commands" >"$work/out" 2>"$work/err" &
  probe_pid=$!
  exec 4>"$work/commands"
}

# Asks the probe to quit and checks that it ends well; stops the server.
stop_probe() {
  echo "quit" >&4
  exec 4>&-
  for _ in $(seq 100); do
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$probe_pid" 2>/dev/null; then
    fail "probe did not end after quit"
  else
    wait "$probe_pid"
    local status=$?
    probe_pid=
    [[ $status == 0 ]] || fail "probe ended with status $status"
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# Waits until the probe has printed a line matching the pattern.
expect_line() {
  local pattern=$1
  for _ in $(seq 100); do
    if grep -qE "$pattern" "$work/out"; then return 0; fi
    if ! kill -0 "$probe_pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  fail "probe never printed /$pattern/"
  echo "--- probe output:"; cat "$work/out"; echo "--- probe errors:"; cat "$work/err"
  return 1
}

# Waits until the probe has printed `count` lines matching the pattern.
expect_line_count() {
  local pattern=$1 count=$2
  for _ in $(seq 100); do
    (($(grep -cE "$pattern" "$work/out") >= count)) && return 0
    sleep 0.05
  done
  fail "probe printed /$pattern/ fewer than $count times"
  return 1
}

# Pixel at screen (x, y) of a fresh screenshot, as "r,g,b".
pixel() {
  import -window root "$work/shot.png" 2>/dev/null
  local at="p{$1,$2}"
  convert "$work/shot.png" \
    -format "%[fx:int(255*$at.r)],%[fx:int(255*$at.g)],%[fx:int(255*$at.b)]" info:
}

# The probe reports a paint before the loop presents it and the X server
# shows it, so the screen is given a few moments to catch up.
expect_pixel() {
  local x=$1 y=$2 want=$3 what=$4 got
  for _ in $(seq 20); do
    got=$(pixel "$x" "$y")
    [[ $got == "$want" ]] && return 0
    sleep 0.1
  done
  fail "$what: pixel ($x, $y) is $got, expected $want"
}

start_server 24
start_probe
expect_line '^ready [0-9-]+ [0-9-]+$' || exit 1
read -r _ left top < <(grep -E '^ready' "$work/out")
# The probe's window: 160 x 100 client pixels, left half red, right half blue.
expect_pixel $((left + 10)) $((top + 10)) "255,0,0" "left half after the first paint"
expect_pixel $((left + 150)) $((top + 90)) "0,0,255" "right half after the first paint"
expect_pixel $((left + 200)) $((top + 50)) "0,0,0" "outside the window"

# A click paints a green 10 x 10 square centred on the click position.
xdotool mousemove $((left + 40)) $((top + 30)) click 1
expect_line '^down 40 30$' && expect_line '^painted 1$'
expect_pixel $((left + 40)) $((top + 30)) "0,255,0" "centre of the clicked square"
expect_pixel $((left + 36)) $((top + 26)) "0,255,0" "corner of the clicked square"
expect_pixel $((left + 46)) $((top + 30)) "255,0,0" "just right of the clicked square"
expect_pixel $((left + 120)) $((top + 30)) "0,0,255" "the right half after the click"

# A drag that leaves the window: the capture the probe takes on the first
# move keeps the moves and the release coming, with positions outside.
xdotool mousemove $((left + 100)) $((top + 50)) mousedown 1
expect_line '^down 100 50$'
xdotool mousemove $((left + 110)) $((top + 55))
expect_line '^move 110 55 captured$'
xdotool mousemove $((left + 250)) $((top + 150))
expect_line '^move 250 150 captured$'
xdotool mouseup 1
expect_line '^up 250 150$'
expect_line '^capture lost$'

# Coming back into the window during the drag must not end the grab: the
# release after leaving again still arrives.
xdotool mousemove $((left + 30)) $((top + 70)) mousedown 1
expect_line '^down 30 70$'
xdotool mousemove $((left + 35)) $((top + 72))
expect_line '^move 35 72 captured$'
xdotool mousemove $((left + 250)) $((top + 150))
expect_line '^move 250 150 captured$'
xdotool mousemove $((left + 60)) $((top + 70))
expect_line '^move 60 70 captured$'
xdotool mousemove $((left + 300)) $((top + 200))
expect_line '^move 300 200 captured$'
xdotool mouseup 1
expect_line '^up 300 200$'

# Losing the desktop's focus ends a capture: the focus goes to the root
# window, as when another program is activated.
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
xdotool mousemove $((left + 60)) $((top + 60)) mousedown 1
expect_line '^down 60 60$'
xdotool mousemove $((left + 65)) $((top + 62))
expect_line '^move 65 62 captured$'
before=$(grep -c '^capture lost$' "$work/out")
xdotool windowfocus "$root"
expect_line_count '^capture lost$' $((before + 1))
xdotool mouseup 1
xdotool windowfocus "$(xdotool search --name '^probe$' | head -n1)"

# Keys reach the window under the pointer as virtual keys.
xdotool mousemove $((left + 80)) $((top + 50)) key space
expect_line '^key 32$'
xdotool key Delete
expect_line '^key 46$'

# A double click: down, double-click, both seen by a class that asks for them.
xdotool mousemove $((left + 20)) $((top + 80)) click --repeat 2 --delay 80 1
expect_line '^dblclk 20 80$'

# The wheel away from the user is a positive delta of 120 per notch.
xdotool click 4
expect_line '^wheel 120$'

# Asked to scale by 2, the probe doubles its window: the pixel art is
# enlarged, not smoothed.
echo "scale 2" >&4
expect_line '^painted 2$'
expect_pixel $((left + 20)) $((top + 20)) "255,0,0" "left half at scale 2"
expect_pixel $((left + 310)) $((top + 190)) "0,0,255" "right half at scale 2"
expect_pixel $((left + 159)) $((top + 100)) "255,0,0" "last red column at scale 2"
expect_pixel $((left + 160)) $((top + 100)) "0,0,255" "first blue column at scale 2"

stop_probe

# A display of 16 bits per pixel: the window surface is not 32-bit, and the
# picture must still come out right.
start_server 16
start_probe
expect_line '^ready [0-9-]+ [0-9-]+$' || exit 1
read -r _ left top < <(grep -E '^ready' "$work/out")
expect_pixel $((left + 10)) $((top + 10)) "255,0,0" "left half at 16 bits per pixel"
expect_pixel $((left + 150)) $((top + 90)) "0,0,255" "right half at 16 bits per pixel"
stop_probe

if ((failures > 0)); then
  echo "--- probe output:"; cat "$work/out"; echo "--- probe errors:"; cat "$work/err"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all desktop checks passed"
