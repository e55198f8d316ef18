#!/usr/bin/env bash
# The converter in its own window, under Xvfb: the window shows the page the
# converter draws (checked pixel for pixel against the same page rendered
# headless), takes the keys typed into it, stays idle at a prompt, and ends
# at the end-of-run key, on Ctrl+Break, on Alt+F4, and on SIGHUP and SIGTERM
# with what it has written on disk, SIGTERM even while its display is
# stopped.
#   xvfb_window.sh <path of daiconv>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/timing.bash"

exe="$(realpath "$1")"
check="${WINDOW_CHECK:-$(dirname "$exe")/window_check}"
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/test installs it)"; exit 1; }
done
[[ -x "$check" ]] || { echo "missing $check"; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
xvfb_stopped=""
app_pid=""
cleanup() {
  set +e
  [[ -n "$xvfb_stopped" ]] && kill -CONT "$xvfb_pid" 2>/dev/null
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  [[ -f "$work/app.log" ]] && { echo "--- output of the converter"; cat "$work/app.log"; }
  exit 1
}

# A display of our own: Xvfb picks a free number and writes it when ready.
# It is kept from resetting when its last client leaves, as it does by
# default: a converter started during the reset would find no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb gave no display"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
# Under LeakSanitizer: what the system's D-Bus library keeps until the
# process ends is not the converter's to free.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

wid=""
dir=""
# Starts a fresh copy of the executable in a folder of its own, $dir (it
# makes its folder the current directory), and waits for its window.
start() {
  dir="$(mktemp -d "$work/run.XXXX")"
  cp "$exe" "$dir/daiconv"
  "$dir/daiconv" </dev/null >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=""
  for _ in $(seq 100); do
    wid="$(xdotool search --name '^Untitled$' 2>/dev/null | head -1 || true)"
    [[ -n "$wid" ]] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the converter ended before opening its window"
    sleep 0.1
  done
  [[ -n "$wid" ]] || fail "no window titled Untitled"
  local size
  size="$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')"
  [[ "$size" == "640x400" ]] || fail "window of $size, not 640x400"
  xdotool mousemove --window "$wid" 320 200
  xdotool windowfocus --sync "$wid"
}

# The window shows the page the converter shows after the given keys (UTF-8,
# one key a character); the window may lag behind, so it is given some time.
shows() {
  for _ in $(seq 50); do
    if xwd -id "$wid" -silent >"$work/shot.xwd" 2>/dev/null && "$check" "$work/shot.xwd" "$@" 2>"$work/check.log"; then
      return 0
    fi
    sleep 0.1
  done
  cat "$work/check.log"
  fail "the window does not show the page after keys: $(printf '[%q] ' "$@")"
}

# The converter ends within a few seconds, with exit status $2 (0 unless
# told).
ends() {
  for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the converter is still running after $1"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [[ $status -eq ${2:-0} ]] || fail "exit status $status after $1, not ${2:-0}"
  xdotool search --name '^Untitled$' >/dev/null 2>&1 && fail "the window stays open after $1"
  return 0
}

# CPU time (user + system, in clock ticks) the converter has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }

# --- the title screen, the main menu, the file-name screen and its keys
start
shows
xdotool key a
shows a

# Waiting for a key at the main menu costs nothing: less than 1% of a core.
before="$(cpu_ticks)"
sleep 5
used=$(($(cpu_ticks) - before))
hz="$(getconf CLK_TCK)"
((used * 100 < 5 * hz)) || fail "idle at the main menu: $used ticks in 5 s"

xdotool key 1
xdotool key 1
xdotool key 1
shows a111
# Text in code page 437: é is kept, € has no such character and is dropped.
xdotool type --delay 30 'aé€b'
shows a111 'aéb'
xdotool key BackSpace
shows a111 $'aéb\b'
# Pause holds the converter; the next key ends the pause and is not typed.
xdotool key Pause
xdotool type --delay 30 'xy'
shows a111 $'aéb\by'
xdotool key ctrl+Pause
ends "Ctrl+Break"

# --- the closing screen, the end prompt and the key that closes the window
start
xdotool key a
xdotool key 3
shows a3
xdotool key space
ends "the key after the end prompt"

# --- Alt+F4 ends the run at once
start
shows
xdotool key alt+F4
ends "Alt+F4"

# At the key wait after a listing's stage 2 (the image's files are closed
# only after that key), with util.sta that must end as $work/expected.sta.
to_listing_key_wait() {
  # One listing line, 16 bytes from DAI 0400, and an image of 0x55 bytes.
  printf '0400 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\000' >"$dir/code.txt"
  head -c $((0x24175 + 16)) /dev/zero | tr '\0' '\125' >"$dir/util.sta"
  cp "$dir/util.sta" "$work/expected.sta"
  printf '\000\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\000' |
    dd of="$work/expected.sta" bs=1 seek=$((0x14175 + 0x0400)) conv=notrunc status=none
  # The headless page runs the same conversion in a folder of its own.
  rm -rf "$work/headless"
  mkdir "$work/headless"
  cp "$dir/code.txt" "$dir/util.sta" "$work/headless/"
  xdotool key a 1 2 2
  xdotool type --delay 30 'code.txt'
  xdotool key Return
  xdotool type --delay 30 'util.sta'
  xdotool key Return
  (cd "$work/headless" && shows a122 $'code.txt\r' $'util.sta\r')
}

# --- SIGHUP at that key wait: the run ends with the code in the image;
# SIGTERM at the title screen ends it too
start
to_listing_key_wait
kill -HUP "$app_pid"
ends "SIGHUP" 129
cmp -s "$dir/util.sta" "$work/expected.sta" || fail "the image does not hold the code after SIGHUP"

# --- SIGTERM at that key wait while the display is stopped: the run ends
# within the end's bound all the same, the image written
start
to_listing_key_wait
kill -STOP "$xvfb_pid"
xvfb_stopped=1
sent=$EPOCHREALTIME
kill -TERM "$app_pid"
for _ in $(seq 30); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$app_pid" 2>/dev/null && ended=no || ended=yes
took="$(seconds_since "$sent")"
kill -CONT "$xvfb_pid"
xvfb_stopped=""
[[ $ended == yes ]] || fail "the converter is still running $took s after SIGTERM with its display stopped"
ends "SIGTERM with the display stopped" 143
cmp -s "$dir/util.sta" "$work/expected.sta" || fail "the image does not hold the code after SIGTERM with the display stopped"

start
shows
kill -TERM "$app_pid"
ends "SIGTERM" 143

echo "ok"
