#!/usr/bin/env bash
# Terminals as people have them, in the real executable ($1) under tmux:
# with TERM=screen (8 colours: tmux's and screen's own default) the bright
# texts are drawn bold on their dark twin, never in their background's
# colour; a terminal that cannot place the cursor is refused at start.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup terminals terminals "${1-}"

# SGR 1 is bold; 30-37 the foreground, 40-47 the background (2 is green,
# 7 white, 0 black).
tmux_start TERM=screen
wait_row 1 " écran 0"
wait_row 17 " Appuyez sur une touche pour continuer..."
for want in "1:1 37 42" "12:1 30 42" "16:1 37 42" "17:1 32 42"; do
  got="$(row_attributes "${want%%:*}")"
  [[ "$got" == "${want#*:}" ]] || fail "row ${want%%:*} drawn with SGR '$got', not '${want#*:}'"
done
keys x
wait_row 1 " écran 1"
wait_row 14 " Quel est votre choix ?"
got="$(row_attributes 14)"
[[ "$got" == "1 32 42" ]] || fail "the choice prompt drawn with SGR '$got', not bold green on green"
keys 3
wait_row 25 "Press any key to continue"
keys y
wait_exit

# No cursor addressing: a French message on stderr, exit 1, and nothing of
# the page.
# The pane stays after the exit, so that what the run wrote there shows.
rm -f "$folder/exit-code"
tmux_conf="$folder/tmux.conf"
echo "set -g remain-on-exit on" >"$tmux_conf"
tmux_start TERM=dumb "2>'$folder/stderr'"
wait_exit 1
want="daiconv : le terminal de type dumb ne sait pas placer le curseur."
[[ "$(cat "$folder/stderr")" == "$want" ]] || fail "stderr reads '$(cat "$folder/stderr")', not '$want'"
[[ -z "$(screen | grep -v '^Pane is dead' | tr -d ' \n')" ]] || fail "the run wrote to the terminal"
echo "PASS"
