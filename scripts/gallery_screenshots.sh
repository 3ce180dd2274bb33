#!/usr/bin/env bash
# Builds zem-gallery, runs it on a private Xvfb and photographs its window at
# UI scale 1 and, after Ctrl+D, at scale 2: docs/gallery-1x.png and
# docs/gallery-2x.png. Everything it starts is stopped again.
#
# usage: scripts/gallery_screenshots.sh [BUILD_DIR]   (default build/gallery)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/gallery}

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "gallery_screenshots: '$tool' is missing (Debian packages: xvfb, xdotool, imagemagick)" >&2
    exit 1
  fi
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF >/dev/null
cmake --build "$build" --target zem-gallery -j4 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zem-gallery.XXXXXX")
xvfb_pid=
gallery_pid=
cleanup() {
  if [[ -n $gallery_pid ]]; then kill "$gallery_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/private_xvfb.sh"
start_private_xvfb "$work" 1600x1000x24 || exit 1

"$build/src/ui/zem-gallery" &
gallery_pid=$!
window=$(xdotool search --sync --name '^zem gallery$' | head -n1)
# The pointer stays off the window, so that nothing shows as hovered.
xdotool mousemove 1590 990
sleep 1

mkdir -p "$root/docs"
import -window "$window" "$root/docs/gallery-1x.png"
xdotool key --window "$window" ctrl+d
sleep 1
import -window "$window" "$root/docs/gallery-2x.png"
echo "wrote docs/gallery-1x.png and docs/gallery-2x.png"
