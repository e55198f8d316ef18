# The converter in a real terminal: tmux runs a copy of the built executable
# in a private server, keys go in with send-keys and the screen comes back
# with capture-pane. Sourced by the tmux_*.sh tests.

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# tmux_setup <label> <session> <path of daiconv>
# Sets exe, socket, folder and session, removes the server, its socket file
# and the folder at exit, copies the executable into the folder and makes it
# the current directory: the converter works in its own folder, and every
# file of the test goes there.
tmux_setup() {
  exe="$(readlink -f "${3:?usage: $(basename "$0") path/to/daiconv}")"
  socket="daiconv-$1-$$-$RANDOM"
  folder="$(mktemp -d)"
  session="$2"
  trap tmux_cleanup EXIT
  cp "$exe" "$folder/daiconv"
  cd "$folder"
}

tmux_cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$folder"
}

# tmux_start [env arguments...]
# Starts the converter in an 80x25 pane; the window front end must not be
# picked. The exit code lands in $folder/exit-code. The server reads
# $tmux_conf if the test sets it.
tmux_start() {
  tmux -L "$socket" -f "${tmux_conf:-/dev/null}" new-session -d -s "$session" -x 80 -y 25 \
    "env -u DISPLAY -u WAYLAND_DISPLAY $* '$folder/daiconv' ; echo \$? >'$folder/exit-code'" \
    </dev/null
}

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tmux -L "$socket" capture-pane -p -t "$session" >&2 2>/dev/null || true
  exit 1
}

screen() { # the text of the pane
  tmux -L "$socket" capture-pane -p -t "$session"
}

row() { # the text of row $1 (1-25) of the pane
  screen | sed -n "$1p"
}

trimmed_row() { # row $1 without trailing blanks
  row "$1" | sed 's/ *$//'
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

# Waits until row $1 reads exactly $2 (trailing blanks aside).
wait_row_is() {
  local r="$1" want="$2" deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    [[ "$(trimmed_row "$r" 2>/dev/null)" == "$want" ]] && return 0
    sleep 0.05
  done
  fail "row $r does not read '$want' (it reads '$(trimmed_row "$r" 2>/dev/null)')"
}

# Row $1 is exactly $2 (trailing blanks aside), now.
expect_row() {
  local got
  got="$(trimmed_row "$1")"
  [[ "$got" == "$2" ]] || fail "row $1 shows '$got', not '$2'"
}

keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }

# From the title screen to the stage menu (screen 11b) of text kind $1: 1 a
# BASIC LIST (by default), 2 a machine-code listing.
to_stage_menu() {
  wait_row 16 " V1.01 maj 0206"
  keys x
  wait_row 1 " écran 1"
  keys 1
  wait_row 1 " écran 11a"
  keys "${1:-1}"
  wait_row 1 " écran 11b"
}
line() { # types $1 and Enter
  keys -l "$1"
  keys Enter
}

# Waits for the converter to exit after the last key; it must exit with $1
# (0 unless told).
wait_exit() {
  local deadline=$((SECONDS + 15)) code
  while [[ ! -s "$folder/exit-code" ]]; do
    ((SECONDS < deadline)) || fail "the converter has not exited after the last key"
    sleep 0.05
  done
  code="$(cat "$folder/exit-code")"
  [[ "$code" == "${1:-0}" ]] || fail "the converter exited with $code, not ${1:-0}"
}

# The display attributes in force at the start of row $1: the parameters of
# the SGR sequences that tmux puts before its first cell, sorted.
row_attributes() {
  local line sgr=$'^\e\\[([0-9;]*)m(.*)$' codes=() parts
  line="$(tmux -L "$socket" capture-pane -e -p -S $(($1 - 1)) -E $(($1 - 1)) -t "$session")"
  while [[ "$line" =~ $sgr ]]; do
    IFS=';' read -ra parts <<<"${BASH_REMATCH[1]}"
    codes+=("${parts[@]}")
    line="${BASH_REMATCH[2]}"
  done
  printf '%s\n' "${codes[@]}" | sort -n | paste -sd' '
}

# Writes bytes given as printf escapes at a file offset, in place.
patch() {
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# synthetic_image <file> <bytes after the memory image>
# The memory image ends at offset 0x24174 and starts at $ram; a little of the
# saved state follows. Every byte is 0x55 so that each change shows.
ram=$((0x14175))
synthetic_image() {
  head -c $((0x24175 + $2)) /dev/zero | tr '\0' '\125' >"$1"
}

# same_bytes <file> <expected file>
same_bytes() {
  cmp -s "$1" "$2" && return 0
  cmp -l "$1" "$2" 2>&1 | head -20 >&2 || true
  fail "$1 differs from what it must hold: $(cmp "$1" "$2" 2>&1 || true)"
}
