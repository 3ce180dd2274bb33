#!/usr/bin/env bash
# Playback benchmark: zem-render --play (Release build) plays 30 s of a 44.1
# kHz stereo file through SDL's disk audio driver at the driver's real-time
# pace, and the player's processor time is read from /proc near the end;
# then the time from stopPlayer to the playback thread joined is measured
# on the same device. Says whether each bar is met.
# Usage: bench/playback_bench.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"
build="$root/build/bench"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF -DZEM_BENCH=ON \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target zem-render playback_stop_bench -j"$(nproc)" \
  > "$build.build.log" 2>&1 || { cat "$build.build.log"; exit 1; }
zem="$build/src/cli/zem-render"
stop_bench="$build/bench/playback_stop_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in="$work/in30.wav"
sox -n -r 44100 -c 2 -b 16 "$in" synth 30 sine 200-800 sine 300-1200 vol 0.5

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw"
unset SDL_DISKAUDIODELAY  # the driver then sleeps one buffer's playing time per buffer
ticks=$(getconf CLK_TCK)
all_met=1
report() {  # description, verdict
  printf '%-78s %s\n' "$1" "$2"
  if [ "$2" != "met" ]; then all_met=0; fi
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }' && echo "met" || echo "MISSED"; }

# CPU share of one core: user + system ticks over the seconds since the
# process started, read 29 s into the 30 s of sound.
echo "== 30 s of 44100 Hz stereo played in real time through SDL's disk driver =="
printf '%-64s %9s %9s %9s\n' "zem-render --play" "cpu s" "seconds" "cpu %"
declare -A share_of
configs=("defaults" "--dur-rnd 50 --pitch-rnd 50 --grain-rnd 50 --equal-power")
for config in "${configs[@]}"; do
  args=()
  if [ "$config" != "defaults" ]; then read -r -a args <<< "$config"; fi
  "$zem" -q --seed 1 "${args[@]}" --play "$in" 2> "$work/err" &
  pid=$!
  sleep 29
  read -r -a stat < <(sed 's/^.*) //' "/proc/$pid/stat")
  # Fields after the command: state is 3rd, utime 14th, stime 15th, start 22nd.
  utime=${stat[11]} stime=${stat[12]} start=${stat[19]}
  uptime=$(cut -d' ' -f1 /proc/uptime)
  wait "$pid" || { echo "failed: $config"; cat "$work/err"; exit 1; }
  read -r cpu elapsed share < <(awk -v u="$utime" -v s="$stime" -v st="$start" -v up="$uptime" \
    -v hz="$ticks" 'BEGIN { c = (u + s) / hz; e = up - st / hz; printf "%.2f %.2f %.3f\n", c, e, 100 * c / e }')
  played=$(($(stat -c %s "$work/played.raw") / 4))
  printf '%-64s %9s %9s %9s\n' "$config ($played frames played)" "$cpu" "$elapsed" "$share"
  share_of["$config"]=$share
done

echo
echo "== stopPlayer to the thread joined, SDL's disk driver at real-time pace =="
"$stop_bench" "$in" 20 2> "$work/err" | tail -n 1 | tee "$work/stop"
max_ms=$(sed 's/.*max \([0-9.]*\) ms.*/\1/' "$work/stop")

echo
echo "== bars =="
report "defaults under 1 % of one core (${share_of[defaults]} %)" \
  "$(below "${share_of[defaults]}" 1)"
report "every randomisation at 50 and equal power under 2 % (${share_of[${configs[1]}]} %)" \
  "$(below "${share_of[${configs[1]}]}" 2)"
report "stopPlayer to joined under 20 ms (max $max_ms ms)" "$(below "$max_ms" 20)"
echo "no allocation while playing: counted by src/audio/player_alloc_test.cpp"
echo
if [ "$all_met" -eq 1 ]; then echo "all bars met"; else echo "some bars MISSED"; fi
