#!/usr/bin/env bash
# Installs what is missing, builds ZEM and zem-render, makes a few seconds of
# sound, renders it twice as long and three semitones down into out/, and
# opens ZEM's window with the sound loaded. Where there is no display it says
# so and ends; on a screen without a window manager (a virtual one, such as
# xvfb-run's) nobody could close the window, so it photographs the window
# into out/ and closes it itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
build="$root/build/demo"
mkdir -p "$root/build" "$root/out"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem zem-render -j"$(nproc)"

sample="$root/out/demo.wav"
result="$root/out/demo_stretched.wav"
# A plucked chord over a slow sweep: four seconds, stereo, 44.1 kHz, 16 bits.
sox -n -r 44100 -c 2 -b 16 "$sample" synth 4 pluck C3 pluck E3 pluck G3 sine 220-440 \
  remix 1,3 2,4 fade 0 4 0.3 norm -3
"$build/src/cli/zem-render" --duration 200 --pitch -3 "$sample" "$result"
echo "sample:   $sample"
echo "rendered: $result"
"$build/src/cli/zem-render" --info "$result"

zem="$build/src/app/zem"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "no display here, so ZEM's window cannot open; on a desktop run: $zem $sample"
  exit 0
fi
if [[ -z ${DISPLAY:-} ]] || xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "opening ZEM with $sample; close its window to end"
  status=0
  "$zem" "$sample" || status=$?
  [[ $status -eq 0 ]] || echo "ZEM could not open its window here (exit status $status)"
  exit 0
fi

# No window manager: open, photograph, close.
shot="$root/out/demo_window.png"
"$zem" "$sample" &
zem_pid=$!
trap 'kill "$zem_pid" 2>/dev/null || true' EXIT
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^ZEM$' 2>/dev/null | head -n1) || true
  [[ -n $window ]] && break
  kill -0 "$zem_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $window ]]; then
  status=0
  wait "$zem_pid" || status=$?
  echo "ZEM could not open its window on $DISPLAY (exit status $status)"
  exit 0
fi
sleep 2
import -window "$window" "$shot"
kill "$zem_pid"
wait "$zem_pid" 2>/dev/null || true
trap - EXIT
echo "no window manager on $DISPLAY (a virtual screen): ZEM opened its window with the sample,"
echo "it is photographed in $shot, and ZEM was closed again"
