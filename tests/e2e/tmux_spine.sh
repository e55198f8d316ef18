#!/usr/bin/env bash
# The converter in a real terminal: tmux runs the built executable in a
# private server, keys go in with send-keys and the screen comes back with
# capture-pane. Title screen, main menu, closing screen, end prompt, exit.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup spine spine "${1-}"

# The locale is plain C: the converter has to find a UTF-8 locale by itself.
tmux_start -u LANG -u LANGUAGE LC_ALL=C

wait_row 1 " écran 0"
wait_row 16 " V1.01 maj 0206"
keys x
wait_row 1 " écran 1"
keys 3
wait_row 1 " écran fin"
wait_row 25 "Press any key to continue"
keys y

wait_exit
echo "PASS"
