#!/usr/bin/env bash
# The converter in a real terminal: tmux runs the built executable in a
# private server, keys go in with send-keys and the screen comes back with
# capture-pane. Title screen, main menu, closing screen, end prompt, exit.
set -euo pipefail

exe="$(readlink -f "${1:?usage: tmux_spine.sh path/to/daiconv}")"
socket="daiconv-spine-$$-$RANDOM"
folder="$(mktemp -d)"
session=spine

cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tmux -L "$socket" capture-pane -p -t "$session" >&2 2>/dev/null || true
  exit 1
}

# The converter makes its own folder the current directory: give it a folder
# of its own.
cp "$exe" "$folder/daiconv"

# The window front end must not be picked, and the locale is plain C: the
# converter has to find a UTF-8 locale by itself.
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env -u DISPLAY -u WAYLAND_DISPLAY -u LANG -u LANGUAGE LC_ALL=C '$folder/daiconv' ; echo \$? >'$folder/exit-code'" \
  </dev/null

row() { # the text of row $1 (1-25) of the pane
  tmux -L "$socket" capture-pane -p -t "$session" | sed -n "$1p"
}

# Waits until row $1 starts with $2.
wait_row() {
  local r="$1" want="$2" deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    [[ "$(row "$r" 2>/dev/null)" == "$want"* ]] && return 0
    sleep 0.05
  done
  fail "row $r does not show '$want' (it shows '$(row "$r" 2>/dev/null)')"
}

wait_row 1 " écran 0"
wait_row 16 " V1.01 maj 0206"
tmux -L "$socket" send-keys -t "$session" x
wait_row 1 " écran 1"
tmux -L "$socket" send-keys -t "$session" 3
wait_row 1 " écran fin"
wait_row 25 "Press any key to continue"
tmux -L "$socket" send-keys -t "$session" y

deadline=$((SECONDS + 15))
while [[ ! -s "$folder/exit-code" ]]; do
  ((SECONDS < deadline)) || fail "the converter has not exited after the last key"
  sleep 0.05
done
code="$(cat "$folder/exit-code")"
[[ "$code" == 0 ]] || fail "the converter exited with $code"
echo "PASS"
