#!/bin/bash
# Opens the desktop dialogs for real on a private Xvfb display and answers
# them with xdotool as a user would: types a name and presses Enter, or
# Escape. Then checks what the program got back. Also checks the SDL message
# box that stands in when GTK cannot open a display.
# Usage: gtk_dialogs_xvfb_test.sh <zem_dialog_probe>
set -u
probe=$1
for tool in Xvfb xdotool xdpyinfo; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells its number, so that parallel
# tests never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" \
  > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
  number=$(head -1 "$work/display" 2> /dev/null)
  if [ -n "$number" ] && xdpyinfo -display ":$number" > /dev/null 2>&1; then
    display=":$number"
    break
  fi
  kill -0 "$xvfb_pid" 2> /dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "FAIL: no Xvfb display could be started"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=$display
# No accessibility bus and no portal: the plain session of a new user.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY
failures=0

# Waits for a window whose title is exactly $1 and gives it the keyboard.
# xwininfo also finds SDL's windows, whose title property xdotool cannot read.
focus_window() {
  local id=
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | tail -1)
    [ -z "$id" ] && id=$(xwininfo -root -tree | grep -F "\"$1\": (" | awk '{print $1}' | tail -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    return 1
  fi
  # A window that has only just appeared may refuse the focus; try again.
  for _ in $(seq 50); do
    xdotool windowfocus "$id" 2> /dev/null
    [ "$(xdotool getwindowfocus 2> /dev/null)" = "$id" ] && break
    sleep 0.2
  done
  sleep 0.5
}

# Gives the keyboard to the window titled $1 once, as a window manager
# would, whether or not it keeps it.
focus_once() {
  local id
  id=$(xwininfo -root -tree | grep -F "\"$1\": (" | awk '{print $1}' | tail -1)
  [ -n "$id" ] && xdotool windowfocus "$id" 2> /dev/null
  sleep 1
}

# run_case <name> <expected output file> <keys script> <probe arguments...>
# The keys script is run once the probe is up; the probe's output must
# contain every line of the expected output.
run_case() {
  local name=$1 expected=$2 keys=$3
  shift 3
  "$probe" "$@" > "$work/out" 2> "$work/err" &
  local pid=$!
  if ! (eval "$keys"); then
    echo "FAIL $name: the dialog did not appear"
    kill "$pid" 2> /dev/null
    failures=$((failures + 1))
    wait "$pid" 2> /dev/null
    return
  fi
  local waited=0
  while kill -0 "$pid" 2> /dev/null && [ $waited -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2> /dev/null; then
    echo "FAIL $name: the dialog did not close"
    kill "$pid"
    failures=$((failures + 1))
    wait "$pid" 2> /dev/null
    return
  fi
  wait "$pid"
  while IFS= read -r line; do
    if ! grep -qxF -- "$line" "$work/out"; then
      echo "FAIL $name: expected \"$line\", got:"
      sed 's/^/  | /' "$work/out" "$work/err"
      failures=$((failures + 1))
      return
    fi
  done < "$expected"
  echo "ok   $name"
}

expect() {
  printf '%s\n' "$@" > "$work/expected"
}

mkdir "$work/music"
: > "$work/music/Take.Five.WAV"
: > "$work/music/exists.wav"

# Save: the proposed name is replaced by a typed path without extension,
# which gets ".wav"; the owner is disabled only while the dialog is open, and
# meanwhile posted messages, timers and paints reach our window.
expect "result 1" "path $work/music/out.wav" "owner enabled"
run_case "save adds the default extension" "$work/expected" \
  "focus_window save && xdotool key ctrl+a && xdotool type --delay 20 '$work/music/out' \
   && sleep 0.5 && xdotool key Return" \
  save drums_100-0-3528.wav
for kind in posted timers paints; do
  if ! grep -qE "^$kind [1-9]" "$work/out"; then
    echo "FAIL no $kind reached our window while the dialog was open"
    failures=$((failures + 1))
  fi
done

# Save onto an existing file whose name was typed without extension: asked,
# and "yes" takes it.
expect "result 1" "path $work/music/exists.wav"
run_case "save asks before replacing" "$work/expected" \
  "focus_window save && xdotool key ctrl+a && xdotool type --delay 20 '$work/music/exists' \
   && sleep 0.5 && xdotool key Return && sleep 1 && focus_window save && xdotool key alt+y" \
  save proposed.wav

# Open: a typed path of an existing file with an upper-case extension.
expect "result 1" "path $work/music/Take.Five.WAV"
run_case "open takes an existing file" "$work/expected" \
  "focus_window open && xdotool key ctrl+l && sleep 0.5 \
   && xdotool type --delay 20 '$work/music/Take.Five.WAV' \
   && sleep 0.5 && xdotool key Return" \
  open

expect "result 0"
run_case "escape cancels" "$work/expected" "focus_window open && xdotool key Escape" open

expect "result 1"
run_case "gtk message box" "$work/expected" "focus_window zem && xdotool key Return" \
  message "cannot open file"

# The focus handed to the disabled owner goes back to the box, so the
# Return meant for it is not lost.
expect "result 1"
run_case "gtk message box takes back its owner's focus" "$work/expected" \
  "focus_window zem && focus_once probe && xdotool key Return" message "cannot open file"

# GTK cannot open a display of a kind that is not there; SDL's box stands in
# and file dialogs report that none could be shown.
export GDK_BACKEND=wayland
expect "result 1"
run_case "sdl message box without gtk" "$work/expected" \
  "focus_window zem && xdotool key Return" message "cannot open file"
expect "result -1"
run_case "no file dialog without gtk" "$work/expected" "true" open

# Neither GTK nor SDL can show a box (SDL's offscreen driver has none): the
# message still reaches the user, on stderr.
expect "result -1"
export SDL_VIDEODRIVER=offscreen
run_case "message on stderr without any box" "$work/expected" "true" message "cannot open file"
unset SDL_VIDEODRIVER
if ! grep -qxF "zem: cannot open file" "$work/err"; then
  echo "FAIL message on stderr without any box: stderr was:"
  sed 's/^/  | /' "$work/err"
  failures=$((failures + 1))
fi
unset GDK_BACKEND

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all dialog cases passed"
