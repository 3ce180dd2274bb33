#!/usr/bin/env bash
# Idle cost of the desktop backend: runs the desktop probe (one painted
# window) on a private Xvfb and reads the CPU time (user + system, from
# /proc/PID/stat) it uses while nothing happens, first with no timer, then
# with a 60 ms timer ticking (as the graph's tooltip timer does).
# Usage: bench/desktop_idle_cpu.sh [seconds] [probe]
#   seconds: length of each measurement (default 10)
#   probe:   a built zem_desktop_probe (default: built here, Release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
probe=${2:-}

if [[ -z $probe ]]; then
  build="$root/build/bench-desktop"
  mkdir -p "$root/build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
  cmake --build "$build" --target zem_desktop_probe -j"$(nproc)" >"$build.build.log" 2>&1 ||
    { cat "$build.build.log"; exit 1; }
  probe=$(find "$build" -name zem_desktop_probe -type f -perm -u+x | head -n1)
fi

work=$(mktemp -d)
xvfb_pid=
probe_pid=
# Runs under set -e: no command here may fail, or the rest would be skipped.
cleanup() {
  if [[ -n $probe_pid ]]; then kill "$probe_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/private_xvfb.sh"
start_private_xvfb "$work" 640x480x24 || exit 1

mkfifo "$work/commands"
"$probe" <"$work/commands" >"$work/out" 2>&1 &
probe_pid=$!
exec 4>"$work/commands"
for _ in $(seq 100); do grep -q '^ready' "$work/out" && break; sleep 0.05; done
sleep 1  # let the first paint and the window manager's traffic settle

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$probe_pid/stat"; }
measure() {
  local label=$1 before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  echo "$label: $((after - before)) ticks of 1/$ticks_per_second s CPU in $seconds s" \
    "($(((after - before) * 1000 / ticks_per_second)) ms)"
}

measure "idle window, no timer"
echo "timer 60" >&4
sleep 0.5
measure "idle window, 60 ms timer"
echo "quit" >&4
