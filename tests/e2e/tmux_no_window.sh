#!/usr/bin/env bash
# A session that announces a display nobody answers on, in the real
# executable ($1) under tmux: stderr gets one French line that names the
# display and why no window opened, with nothing of the libraries SDL tries,
# and the run goes on in the terminal, to its end. A video driver the user
# names in SDL_VIDEODRIVER is still the one tried; an empty SDL_VIDEODRIVER
# names none. Without XDG_RUNTIME_DIR a Wayland display is not tried, unless
# its name is an absolute path. A display that takes the connection and never
# answers is given up after 5 seconds, and an end signal that comes while it
# is tried ends the run at once, the terminal untouched; the terminal run
# that follows a display given up sees its resizes and ends as any other.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup no-window no-window "${1-}"
# Under LeakSanitizer: what the system's D-Bus library, started by SDL, keeps
# until the process ends is not the converter's to free.
printf 'leak:libdbus-1.so\n' >"$folder/lsan.supp"
export LSAN_OPTIONS="suppressions=$folder/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# A display number no X server holds here.
n=99
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
no_wayland="daiconv-none-$$"

# A mute X display on a number of its own, claimed by its lock file as an X
# server does, and a mute Wayland display: sockets that take connections and
# never answer. The X socket is in the abstract namespace, where Xlib looks
# first, so that nothing is left on disk. The lock is linked into place whole,
# with the pid of a living process: an X server starting meanwhile takes an
# empty or half-written lock for a stale one and removes it.
lock_text="$(mktemp /tmp/.daiconv-lock.XXXXXX)"
printf '%10d\n' $$ >"$lock_text"
m=$n
while :; do
  m=$((m + 1))
  [[ -e /tmp/.X11-unix/X$m ]] && continue
  ln "$lock_text" "/tmp/.X$m-lock" 2>/dev/null && break
done
rm -f "$lock_text"
mute_pid=""
mute_cleanup() {
  [[ -n "$mute_pid" ]] && kill "$mute_pid" 2>/dev/null
  rm -f "/tmp/.X$m-lock"
  tmux_cleanup
}
trap mute_cleanup EXIT
python3 - "$folder" "@/tmp/.X11-unix/X$m" "$folder/mute-wayland" <<'PY' &
import select, socket, sys
listeners = []
for name in sys.argv[2:]:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind("\0" + name[1:] if name.startswith("@") else name)
    s.listen(16)
    listeners.append(s)
open(sys.argv[1] + "/mute-ready", "w").close()
held = []
while True:
    for s in select.select(listeners, [], [])[0]:
        held.append(s.accept()[0])
        with open(sys.argv[1] + "/mute-taken", "a") as f:
            f.write("+")
PY
mute_pid=$!
for _ in $(seq 100); do [[ -e "$folder/mute-ready" ]] && break; sleep 0.05; done
[[ -e "$folder/mute-ready" ]] || fail "the mute displays did not start"

# environment of the run | the one line on stderr | seconds it takes (a mute
# display is waited for 5)
cases=(
  "DISPLAY=:$n|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$n ne répond pas.|0"
  "WAYLAND_DISPLAY=$no_wayland XDG_RUNTIME_DIR='$folder'|daiconv : la fenêtre ne s'ouvre pas : l'écran Wayland $no_wayland ne répond pas.|0"
  "DISPLAY=:$n WAYLAND_DISPLAY=$no_wayland XDG_RUNTIME_DIR='$folder'|daiconv : la fenêtre ne s'ouvre pas : ni l'écran X11 :$n ni l'écran Wayland $no_wayland ne répondent.|0"
  "DISPLAY=:$n SDL_VIDEODRIVER=dummy|daiconv : la fenêtre ne s'ouvre pas : le pilote vidéo dummy n'ouvre pas de fenêtre.|0"
  "DISPLAY=:$n SDL_VIDEODRIVER=|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$n ne répond pas.|0"
  "WAYLAND_DISPLAY=$no_wayland|daiconv : la fenêtre ne s'ouvre pas : l'écran Wayland $no_wayland est inaccessible sans XDG_RUNTIME_DIR.|0"
  "DISPLAY=:$n WAYLAND_DISPLAY=$no_wayland|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$n ne répond pas et l'écran Wayland $no_wayland est inaccessible sans XDG_RUNTIME_DIR.|0"
  "WAYLAND_DISPLAY='$folder/$no_wayland'|daiconv : la fenêtre ne s'ouvre pas : l'écran Wayland $folder/$no_wayland ne répond pas.|0"
  "DISPLAY=:$m|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$m ne répond pas.|5"
  "DISPLAY=:$n WAYLAND_DISPLAY=mute-wayland XDG_RUNTIME_DIR='$folder'|daiconv : la fenêtre ne s'ouvre pas : ni l'écran X11 :$n ni l'écran Wayland mute-wayland ne répondent.|5"
)
for case in "${cases[@]}"; do
  IFS='|' read -r environment want seconds <<<"$case"
  rm -f "$folder/stderr" "$folder/exit-code"
  start=$EPOCHREALTIME
  tmux_start -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$environment" "2>'$folder/stderr'"
  wait_row 1 " écran 0"
  wait_row 17 " Appuyez sur une touche pour continuer..."
  took "$start" "$seconds" $((seconds + 3)) || fail "with $environment the title screen came after $(seconds_since "$start") s, not $seconds"
  got="$(cat "$folder/stderr")"
  [[ "$got" == "$want" ]] || fail "with $environment stderr reads '$got', not '$want'"
  # The terminal serves the run to its end, whatever is left of the attempt:
  # it sees itself resized, and takes the keys.
  tmux -L "$socket" resize-window -t "$session" -x 60 -y 20
  wait_row 1 "La fenêtre est trop petite"
  tmux -L "$socket" resize-window -t "$session" -x 80 -y 25
  wait_row 17 " Appuyez sur une touche pour continuer..."
  keys x
  wait_row 1 " écran 1"
  keys 3
  wait_row 25 "Press any key to continue"
  keys Space
  wait_exit 0
done

# SIGTERM while the mute display is tried: the run ends at once with 128 + 15,
# before anything is written to the terminal or stderr.
rm -f "$folder/stderr" "$folder/exit-code" "$folder/mute-taken"
tmux_conf="$folder/remain.conf"
echo "set -g remain-on-exit on" >"$tmux_conf"
tmux_start -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "DISPLAY=:$m" "2>'$folder/stderr'"
for _ in $(seq 100); do [[ -s "$folder/mute-taken" ]] && break; sleep 0.05; done
[[ -s "$folder/mute-taken" ]] || fail "the converter did not reach the mute display"
pid="$(pgrep -P "$(tmux -L "$socket" display -p -t "$session" '#{pane_pid}')" daiconv)"
start=$EPOCHREALTIME
kill -TERM "$pid"
wait_exit 143
took "$start" 0 1 || fail "SIGTERM while the display is tried: the run took over a second to end"
[[ ! -s "$folder/stderr" ]] || fail "SIGTERM while the display is tried: stderr reads '$(cat "$folder/stderr")'"
[[ -z "$(screen | sed '/^Pane is dead/d' | tr -d ' \n')" ]] || fail "SIGTERM while the display is tried: the terminal was written to"
echo "PASS"
