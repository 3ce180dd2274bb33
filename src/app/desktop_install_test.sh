#!/bin/bash
# Installs the build into a staging folder (DESTDIR) as a distribution's
# package build does, and checks the tree a user would get: exactly the
# programs, the desktop entry, the icons and the manual pages; an entry the
# desktop accepts that starts an installed program on WAVE files; icons of
# the sizes their folders claim, with transparency, each a pixel-for-pixel
# enlargement of the 16 or 32 pixel picture; pages that format cleanly.
# Usage: desktop_install_test.sh <cmake> <build dir> "<icon sizes>" <program>...
set -u
cmake=$1
build=$2
sizes=$3
shift 3
programs=("$@")
for tool in desktop-file-validate groff man identify compare convert; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/packages.txt lists its package)"
    exit 77
  fi
done

stage=$(mktemp -d "${TMPDIR:-/tmp}/zem-destdir-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=/usr/local
DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix" > "$stage.log" 2>&1 ||
  { cat "$stage.log"; rm -f "$stage.log"; fail "cmake --install failed"; }
rm -f "$stage.log"
root=$stage$prefix

expected=(share/applications/zem.desktop)
for program in "${programs[@]}"; do
  expected+=("bin/$program" "share/man/man1/$program.1")
done
for size in $sizes; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/zem.png")
done
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(cd "$stage" && find . -type f -o -type l | sed "s|^\./${prefix#/}/||" | sort)
[ "$got" = "$want" ] || fail "installed tree differs:
$(diff <(echo "$want") <(echo "$got"))"

for program in "${programs[@]}"; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
  "$root/bin/$program" --version > /dev/null || fail "the installed $program does not run"
done

entry=$root/share/applications/zem.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate says: $report"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key MimeType)" = "audio/x-wav;audio/wav;audio/vnd.wave;" ] || fail "MimeType is $(key MimeType)"
[ "$(key Exec)" = "zem %f" ] || fail "Exec is $(key Exec)"
[ -f "$root/share/icons/hicolor/32x32/apps/$(key Icon).png" ] || fail "no icon named $(key Icon)"

icon() { echo "$root/share/icons/hicolor/$1x$1/apps/zem.png"; }
for size in $sizes; do
  read -r width height alpha <<< "$(identify -format '%w %h %A' "$(icon "$size")")"
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x$size icon is ${width}x$height"
  [[ $alpha == [Bb]lend || $alpha == [Tt]rue ]] || fail "the ${size}x$size icon has no alpha ($alpha)"
  transparent=$(convert "$(icon "$size")" -format '%[fx:p{0,0}.a]' info:)
  [ "$transparent" = 0 ] || fail "the ${size}x$size icon's corner is not transparent"
  base=$((size % 32 == 0 ? 32 : 16))
  [ "$size" = "$base" ] && continue
  # Enlarged by whole pixels: exactly the picture scaled nearest-neighbour.
  differ=$(convert "$(icon $base)" -scale "$((size * 100 / base))%" png32:- |
    compare -metric AE - "$(icon "$size")" null: 2>&1)
  [ "$differ" = 0 ] || fail "the ${size}x$size icon is not the ${base}x$base one enlarged ($differ pixels differ)"
done

version=$("$root/bin/zem-render" --version)
version=${version#zem-render }
for program in "${programs[@]}"; do
  page=$root/share/man/man1/$program.1
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $program.1: $warnings"
  text=$(MANWIDTH=80 man -l "$page" 2> "$stage/man.err") || fail "man -l $program.1 failed"
  [ -s "$stage/man.err" ] && fail "man -l $program.1 says: $(cat "$stage/man.err")"
  [[ $text == *"zem $version"* ]] || fail "$program.1 does not carry version $version"
  options=$("$root/bin/$program" --help | grep -oE '(^| )--?[a-z][a-z-]*' | tr -d ' ' | sort -u)
  [ -n "$options" ] || fail "no options in $program --help"
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<< "$text" || fail "$program.1 does not describe $option"
  done
done
echo "installed ${programs[*]}, the desktop entry, $(wc -w <<< "$sizes") icons and the pages under DESTDIR"
