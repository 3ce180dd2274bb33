#!/usr/bin/env bash
# zem's command line: --help and --version print and exit, anything but one
# optional file is a usage error, and without a display zem ends by itself
# saying so.
#
# usage: zem_arguments_test.sh ZEM VERSION
set -u
zem=${1:?usage: zem_arguments_test.sh ZEM VERSION}
version=${2:?usage: zem_arguments_test.sh ZEM VERSION}
work=$(mktemp -d "${TMPDIR:-/tmp}/zem-args.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect CODE STDOUT_PATTERN STDERR_PATTERN ARGS... (an empty pattern: nothing
# may be written there)
expect() {
  local code=$1 out=$2 err=$3 got
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$zem" "$@" \
    >"$work/out" 2>"$work/err"
  got=$?
  ((got == code)) || fail "zem $*: exit code $got, not $code"
  check "$*" stdout "$out" "$work/out"
  check "$*" stderr "$err" "$work/err"
}

check() {
  local args=$1 stream=$2 pattern=$3 file=$4
  if [[ -z $pattern ]]; then
    [[ ! -s $file ]] || fail "zem $args: $stream not empty: $(cat "$file")"
  else
    grep -q -e "$pattern" "$file" || fail "zem $args: $stream lacks '$pattern': $(cat "$file")"
  fi
}

expect 0 '^usage: zem \[FILE\]' '' --help
expect 0 "^zem $version\$" '' --version
expect 2 '' '^usage: zem \[FILE\]' a.wav b.wav
expect 2 '' '^usage: zem \[FILE\]' --play
expect 1 '' '^zem: no display to open a window on' some.wav
expect 1 '' '^zem: no display to open a window on' -- --help
((failures == 0)) && echo "PASS"
exit $((failures > 0))
