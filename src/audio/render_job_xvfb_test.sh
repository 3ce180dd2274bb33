#!/usr/bin/env bash
# Playback and the render job on the real desktop backend under a private
# Xvfb: the sound plays to its end through SDL's disk driver and the player's
# end message reaches the main window; then a render of a few seconds shows
# the progress window, a screenshot is taken, Escape typed through xdotool
# cancels it, and the target keeps its old contents with no temporary file
# left beside it.
#
# usage: render_job_xvfb_test.sh PROBE [SCREENSHOT.png]
set -u

probe=${1:?usage: render_job_xvfb_test.sh PROBE [SCREENSHOT.png]}
shot=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private_xvfb.sh"
require_tools "xvfb, xdotool, imagemagick, sox" Xvfb xdotool import sox

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-render-job.XXXXXX")
xvfb_pid=
probe_pid=
cleanup() {
  if [[ -n $probe_pid ]]; then kill "$probe_pid" 2>/dev/null; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- probe output:"; cat "$work/out"; echo "--- probe errors:"; cat "$work/err"
  exit 1
}

start_private_xvfb "$work" 640x480x24 || exit 1
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" SDL_DISKAUDIODELAY=1

# 20 s of sound: about 110 progress calls of 20 ms each, over two seconds.
sox -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 20 sine 300 vol 0.5
mkdir "$work/out.d"
printf 'old' > "$work/out.d/target.wav"

"$probe" "$work/in.wav" "$work/out.d/target.wav" >"$work/out" 2>"$work/err" &
probe_pid=$!
for _ in $(seq 200); do
  grep -q '^shown' "$work/out" && break
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.05
done
grep -qx 'played none' "$work/out" || fail "playback did not end by itself"
# 20 s of stereo 16-bit sound, and the silence SDL pads it with.
(($(stat -c %s "$work/played.raw") >= 20 * 44100 * 4)) || fail "not everything was played"
grep -q '^shown' "$work/out" || fail "the progress window never showed"
read -r _ left top <<< "$(grep "^shown" "$work/out")"
sleep 0.2  # the server shows what the probe presented
if [[ -n $shot ]]; then
  import -window root -crop "280x92+$left+$top" "$shot" 2>/dev/null ||
    fail "no screenshot"
fi

xdotool key Escape
for _ in $(seq 100); do
  grep -q '^ended' "$work/out" && break
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.05
done
grep -qx 'ended none 1' "$work/out" || fail "Escape did not cancel the render quietly"
wait "$probe_pid"
status=$?
probe_pid=
[[ $status == 0 ]] || fail "probe ended with status $status"
[[ $(cat "$work/out.d/target.wav") == old ]] || fail "the target was changed"
[[ $(ls -A "$work/out.d") == target.wav ]] || fail "files left: $(ls -A "$work/out.d")"
echo "the render job was cancelled by Escape and the target kept"
