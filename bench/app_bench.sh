#!/usr/bin/env bash
# What ZEM's window costs, measured on a private Xvfb with SDL's disk audio
# driver (real-time paced, into a file) and printed with each bar:
#   1. idle with a sound loaded and the graph on: CPU ticks in 10 s (bar: 0);
#   2. playing, painting included: share of one core over 10 s (bar: < 2 %);
#   3. a slider drag of 100 steps: CPU per step (bar: < 0.2 ms);
#   4. a one-hour 44.1 kHz stereo file dropped through XDND, from the page
#      cache: time until its waveform is on the screen (bar: < 1 s);
#   5. the program's peak memory with that file open (bar: < 64 MiB).
# CPU is the whole process's, every thread: ticks from /proc/PID/stat, and
# nanoseconds from each thread's /proc/PID/task/TID/schedstat.
# Usage: bench/app_bench.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}

for tool in Xvfb xdotool xwininfo sox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "app_bench.sh: '$tool' is missing; run scripts/setup.sh" >&2; exit 1; }
done

build="$root/build/bench-app"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF -DZEM_BENCH=ON \
  >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem drop_to_waveform -j4 >"$build.build.log" 2>&1 ||
  { cat "$build.build.log"; exit 1; }
zem="$build/src/app/zem"
dropper="$build/bench/drop_to_waveform"

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-app-bench.XXXXXX")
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
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw"

echo "making the sounds (60 s, and one hour of 44.1 kHz stereo 16-bit)"
sox -n -r 44100 -c 2 -b 16 "$work/minute.wav" synth 60 pluck C3 sine 220-440 remix 1,2 2,1 norm -3
sox -n -r 44100 -c 2 -b 16 "$work/hour.wav" synth 3600 sine 110-880 tremolo 3 60 norm -3
cat "$work/hour.wav" >/dev/null  # into the page cache

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$zem_pid/stat"; }
cpu_ns() { cat /proc/"$zem_pid"/task/*/schedstat | awk '{ total += $1 } END { printf "%d", total }'; }
window=
left=0
top=0
geometry() { xwininfo -id "$window" | sed -n "s/^ *$1: *//p"; }
await_size() {
  for _ in $(seq 200); do
    [[ "$(geometry Width)x$(geometry Height)" == "$1x$2" ]] && return 0
    sleep 0.05
  done
  echo "the window never became $1x$2" >&2
  exit 1
}
# Starts ZEM with a file, waits for its window and switches the graph on.
start_zem() {
  "$zem" "$@" >"$work/out" 2>"$work/err" &
  zem_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^ZEM$' 2>/dev/null | head -n1) || true
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || { echo "ZEM's window never showed" >&2; cat "$work/err" >&2; exit 1; }
  await_size 182 350
  left=$(geometry "Absolute upper-left X")
  top=$(geometry "Absolute upper-left Y")
  # The "graph" check box: options panel at (4, 264), its box at (104, 22).
  xdotool mousemove $((left + 112)) $((top + 290)) click 1 sleep 0.1 mousemove 790 590
  await_size 236 438
  sleep 1
}
stop_zem() {
  kill "$zem_pid"
  wait "$zem_pid" 2>/dev/null || true
  zem_pid=
}
verdict() { if [[ $1 -eq 1 ]]; then echo "met"; else echo "NOT MET"; fi; }

start_zem "$work/minute.wav"
before=$(cpu_ticks)
before_ns=$(cpu_ns)
sleep "$seconds"
idle=$(($(cpu_ticks) - before))
idle_us=$((($(cpu_ns) - before_ns) / 1000))
echo "idle, sound loaded, graph on: $idle ticks of 1/$ticks_per_second s in $seconds s," \
  "$idle_us us on the CPU (bar 0 ticks: $(verdict $((idle == 0))))"

# The play button: transport panel at (4, 4), the button at (3, 3), 22 x 18.
xdotool mousemove $((left + 18)) $((top + 16)) click 1 sleep 0.1 mousemove 790 590
sleep 1
played_before=$(stat -c %s "$work/played.raw" 2>/dev/null || echo 0)
before=$(cpu_ns)
sleep "$seconds"
used=$(($(cpu_ns) - before))
played=$(($(stat -c %s "$work/played.raw" 2>/dev/null || echo 0) - played_before))
share=$(awk -v ns="$used" -v s="$seconds" 'BEGIN { printf "%.2f", ns / (s * 1e9) * 100 }')
echo "playing, painting included: $share % of one core over $seconds s, $((played / 4)) frames played" \
  "(bar < 2 %: $(verdict "$(awk -v p="$share" -v f="$played" 'BEGIN { print (p < 2 && f > 0) ? 1 : 0 }')"))"
xdotool mousemove $((left + 18)) $((top + 16)) click 1 sleep 0.1 mousemove 790 590
sleep 0.5

# The spacing slider, graph on: stretch panel at (4, 206), the slider's
# groove on its first row; pressed, then moved right one pixel per step.
steps=(mousemove $((left + 40)) $((top + 244)) sleep 0.2 mousedown 1 sleep 0.05)
for _ in $(seq 100); do steps+=(mousemove_relative 1 0 sleep 0.01); done
before=$(cpu_ns)
xdotool "${steps[@]}" mouseup 1
used=$(($(cpu_ns) - before))
per_step=$(awk -v ns="$used" 'BEGIN { printf "%.3f", ns / 100 / 1e6 }')
echo "slider drag: $per_step ms CPU per step over 100 steps" \
  "(bar < 0.2 ms: $(verdict "$(awk -v m="$per_step" 'BEGIN { print (m < 0.2) ? 1 : 0 }')"))"
stop_zem

# The hour: dropped on the options panel of a window whose graph is on; the
# upper half of the graph's plot changes once the waveform is drawn.
start_zem
drop=$("$dropper" "$window" $((left + 60)) $((top + 400)) "$work/hour.wav" \
  $((left + 20)) $((top + 80)) 190 40)
ms=$(sed -n 's/^drop to change: \([0-9]*\) ms$/\1/p' <<< "$drop")
echo "one hour dropped, page cache: waveform on screen after $ms ms (bar < 1000 ms: $(verdict $((ms < 1000))))"
sleep 1
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$zem_pid/status")
echo "peak memory with the hour open: $((peak / 1024)) MiB ($peak kB) (bar < 64 MiB: $(verdict $((peak < 65536))))"
stop_zem
