#!/bin/bash
# Installs the build into a fresh prefix as a packager would and checks what
# lands there: the program runs, and its manual page formats without a single
# groff warning, reads through man, and describes every option --help lists.
# Usage: zem_render_install_test.sh <cmake> <build dir>
set -u
cmake=$1
build=$2
for tool in groff man; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/packages.txt lists it)"
    exit 77
  fi
done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/zem-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 ||
  { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

program=$prefix/bin/zem-render
page=$prefix/share/man/man1/zem-render.1
[ -x "$program" ] || fail "no $program"
[ -f "$page" ] || fail "no $page"
version=$("$program" --version) || fail "the installed program does not run"

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2> "$prefix/man.err") || fail "man -l failed"
[ -s "$prefix/man.err" ] && fail "man -l says: $(cat "$prefix/man.err")"
case $text in
  *@*@*) fail "an unreplaced @NAME@ in the page" ;;
esac
[[ $text == *"zem ${version#zem-render }"* ]] || fail "the page does not carry version ${version#zem-render }"
for section in NAME SYNOPSIS OPTIONS "CURVES FILE" "EXIT STATUS" EXAMPLES; do
  grep -q "^$section\$" <<< "$text" || fail "no $section section"
done
# man writes hyphens as they are in a UTF-8 terminal; every option must be there.
options=$("$program" --help | grep -oE '(^| )--?[a-z][a-z-]*' | tr -d ' ' | sort -u)
[ -n "$options" ] || fail "no options in --help"
for option in $options; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<< "$text" || fail "the page does not describe $option"
done
echo "installed zem-render and its page under $prefix: $(wc -w <<< "$options") options described"
