# Sourced by the tests, screenshots and benchmarks that run ZEM on an X
# server of their own, never on the desktop the developer is using.
#
# start_private_xvfb WORK SCREEN
# Starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH), logging to
# WORK/xvfb.log. -displayfd makes it pick a free display itself and write the
# number once it accepts connections, so parallel runs never collide. Sets
# xvfb_pid (the caller stops it) and points DISPLAY and SDL at the server.
# Returns 1, with the server's log on stderr, when it does not start.
start_private_xvfb() {
  local work=$1 screen=$2
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -s $work/display ]]; then
    echo "Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
}

# require_tools PACKAGES TOOL...
# Ends the script as skipped (exit status 77, which ctest counts as a skip)
# when a tool is missing, naming the Debian packages that bring them.
require_tools() {
  local packages=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: '$tool' is not installed (Debian packages: $packages)"
      exit 77
    fi
  done
}

# fail MESSAGE...: reports a failed check and counts it in `failures`.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
