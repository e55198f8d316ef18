#!/usr/bin/env bash
# A session that announces a display nobody answers on, in the real
# executable ($1) under tmux: stderr gets one French line that names the
# display and why no window opened, with nothing of the libraries SDL tries,
# and the run goes on in the terminal. A video driver the user names in
# SDL_VIDEODRIVER is still the one tried; an empty SDL_VIDEODRIVER names
# none. Without XDG_RUNTIME_DIR a Wayland display is not tried, unless its
# name is an absolute path.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup no-window no-window "${1-}"

# A display number no X server holds here.
n=99
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
no_wayland="daiconv-none-$$"

# environment of the run | the one line on stderr
cases=(
  "DISPLAY=:$n|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$n ne répond pas."
  "WAYLAND_DISPLAY=$no_wayland XDG_RUNTIME_DIR='$folder'|daiconv : la fenêtre ne s'ouvre pas : l'écran Wayland $no_wayland ne répond pas."
  "DISPLAY=:$n WAYLAND_DISPLAY=$no_wayland XDG_RUNTIME_DIR='$folder'|daiconv : la fenêtre ne s'ouvre pas : ni l'écran X11 :$n ni l'écran Wayland $no_wayland ne répondent."
  "DISPLAY=:$n SDL_VIDEODRIVER=dummy|daiconv : la fenêtre ne s'ouvre pas : le pilote vidéo dummy n'ouvre pas de fenêtre."
  "DISPLAY=:$n SDL_VIDEODRIVER=|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$n ne répond pas."
  "WAYLAND_DISPLAY=$no_wayland|daiconv : la fenêtre ne s'ouvre pas : l'écran Wayland $no_wayland est inaccessible sans XDG_RUNTIME_DIR."
  "DISPLAY=:$n WAYLAND_DISPLAY=$no_wayland|daiconv : la fenêtre ne s'ouvre pas : l'écran X11 :$n ne répond pas et l'écran Wayland $no_wayland est inaccessible sans XDG_RUNTIME_DIR."
  "WAYLAND_DISPLAY='$folder/$no_wayland'|daiconv : la fenêtre ne s'ouvre pas : l'écran Wayland $folder/$no_wayland ne répond pas."
)
for case in "${cases[@]}"; do
  environment="${case%%|*}" want="${case#*|}"
  rm -f "$folder/stderr"
  tmux_start -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$environment" "2>'$folder/stderr'"
  wait_row 1 " écran 0"
  wait_row 17 " Appuyez sur une touche pour continuer..."
  got="$(cat "$folder/stderr")"
  [[ "$got" == "$want" ]] || fail "with $environment stderr reads '$got', not '$want'"
  tmux -L "$socket" kill-session -t "$session"
done
echo "PASS"
