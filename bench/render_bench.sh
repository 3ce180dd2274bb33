#!/usr/bin/env bash
# Render benchmark: times zem-render (Release build, one core) on generated
# 60 s and 600 s 44.1 kHz stereo 16-bit inputs, next to the tools a user
# would pick instead, and says whether the speed and memory bars are met.
# Usage: bench/render_bench.sh [repeats]   (best of `repeats` runs, default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
repeats=${1:-3}

bash "$root/scripts/setup.sh"
build="$root/build/bench"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem-render -j"$(nproc)" > "$build.build.log" 2>&1 ||
  { cat "$build.build.log"; exit 1; }
zem="$build/src/cli/zem-render"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall time over the repeats, the processor time (user + system) of
# that run, and the largest peak RSS, of one command on core 0. Sets
# `seconds`, `cpu_seconds` and `rss_kib`. Wall time includes waiting for the
# disk: zem-render forces its file to the disk before it replaces the
# target, the peers do not, so the difference of the two columns is mostly
# that wait.
measure() {
  seconds=""
  cpu_seconds=""
  rss_kib=0
  local i start end t rss cpu
  for ((i = 0; i < repeats; i++)); do
    rm -f "$work/out.wav"
    start=$(date +%s.%N)
    /usr/bin/time -f "%M %U %S" -o "$work/usage" taskset -c 0 "$@" > /dev/null 2> "$work/err" ||
      { echo "failed: $*"; cat "$work/err"; exit 1; }
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    read -r rss user system < <(tail -n 1 "$work/usage")
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$seconds" ] || awk -v a="$t" -v b="$seconds" 'BEGIN { exit !(a < b) }'; then
      seconds=$t
      cpu_seconds=$cpu
    fi
    if [ "$rss" -gt "$rss_kib" ]; then rss_kib=$rss; fi
  done
}

# Frames of the 16-bit stereo file the last command wrote.
out_frames() { echo $((($(stat -c %s "$work/out.wav") - 44) / 4)); }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
meets() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }' && echo "met" || echo "MISSED"; }

declare -A time_of rss_of
configs=("defaults" "--duration 200" "--pitch 3 --dur-rnd 50 --pitch-rnd 50 --grain-rnd 50 --equal-power")
max_rss=0
all_met=1

for length in 60 600; do
  in="$work/in$length.wav"
  sox -n -r 44100 -c 2 -b 16 "$in" synth "$length" sine 200-800 sine 300-1200 vol 0.5
  echo
  echo "== ${length} s input, 44100 Hz stereo 16-bit, one core, best of $repeats =="
  printf '%-72s %12s %9s %9s %9s %9s\n' "render" "frames/s" "x real" "seconds" "cpu s" "max RSS"
  for config in "${configs[@]}"; do
    args=()
    if [ "$config" != "defaults" ]; then read -r -a args <<< "$config"; fi
    measure "$zem" -q --seed 1 "${args[@]}" "$in" "$work/out.wav"
    frames=$(out_frames)
    printf '%-72s %12.0f %9.1f %9.3f %9s %6d KiB\n' "zem-render $config" \
      "$(awk -v f="$frames" -v s="$seconds" 'BEGIN { print f / s }')" \
      "$(awk -v f="$frames" -v s="$seconds" 'BEGIN { print f / 44100 / s }')" \
      "$seconds" "$cpu_seconds" "$rss_kib"
    time_of["$length $config"]=$seconds
    rss_of["$length $config"]=$rss_kib
    if [ "$rss_kib" -gt "$max_rss" ]; then max_rss=$rss_kib; fi
  done

  ours=${time_of["$length --duration 200"]}
  peers=()
  if command -v soundstretch > /dev/null; then
    peers+=("soundstretch IN OUT -tempo=-50 -quick")
  fi
  if command -v sox > /dev/null; then
    peers+=("sox IN OUT stretch 2" "sox IN OUT tempo 0.5" "sox IN -b 16 OUT")
  fi
  printf '%-72s %12s %9s %9s %9s %9s\n' "peer (ratio: its time / zem-render --duration 200)" \
    "frames/s" "x real" "seconds" "cpu s" "ratio"
  for peer in "${peers[@]}"; do
    words=()
    for word in $peer; do
      case "$word" in
        IN) words+=("$in") ;;
        OUT) words+=("$work/out.wav") ;;
        *) words+=("$word") ;;
      esac
    done
    measure "${words[@]}"
    frames=$(out_frames)
    time_of["$length $peer"]=$seconds
    printf '%-72s %12.0f %9.1f %9.3f %9s %9s\n' "$peer" \
      "$(awk -v f="$frames" -v s="$seconds" 'BEGIN { print f / s }')" \
      "$(awk -v f="$frames" -v s="$seconds" 'BEGIN { print f / 44100 / s }')" \
      "$seconds" "$cpu_seconds" "$(ratio "$seconds" "$ours")"
  done
done

echo
echo "== bars =="
report() {  # description, verdict
  printf '%-78s %s\n' "$1" "$2"
  if [ "$2" != "met" ]; then all_met=0; fi
}
for length in 60 600; do
  ours=${time_of["$length --duration 200"]}
  if [ -n "${time_of["$length soundstretch IN OUT -tempo=-50 -quick"]:-}" ]; then
    r=$(ratio "${time_of["$length soundstretch IN OUT -tempo=-50 -quick"]}" "$ours")
    report "${length} s: --duration 200 at least 1.5 x as fast as soundstretch -quick ($r x)" \
      "$(meets "$r" 1.5)"
  else
    echo "${length} s: soundstretch not installed, bar not checked"
  fi
  if [ -n "${time_of["$length sox IN OUT tempo 0.5"]:-}" ]; then
    r=$(ratio "${time_of["$length sox IN OUT tempo 0.5"]}" "$ours")
    report "${length} s: --duration 200 at least 10 x as fast as sox tempo ($r x)" \
      "$(meets "$r" 10)"
  else
    echo "${length} s: sox not installed, bar not checked"
  fi
done
report "peak memory of every render below 16 MiB (largest $max_rss KiB)" \
  "$(meets 16384 "$((max_rss + 1))")"
for config in "${configs[@]}"; do
  r=$(ratio "${time_of["600 $config"]}" "${time_of["60 $config"]}")
  report "600 s within 11 x the time of 60 s, $config ($r x)" "$(meets 11 "$r")"
done
echo
if [ "$all_met" -eq 1 ]; then echo "all bars met"; else echo "some bars MISSED"; fi
