#!/usr/bin/env bash
# How a run in the terminal ends from outside, in the real executable ($1)
# under tmux: SIGINT, SIGTERM, SIGHUP and SIGQUIT, the other signals whose
# default action ends a process, and Ctrl+C typed, at the key wait after a
# listing's stage 2 (the image's files are closed only after that key). Each
# ends the run at once with 128 + the signal's number (0 for Ctrl+C), the
# image holds the code, and the terminal is given back: its modes as before,
# the main screen shown, the cursor visible. SIGSEGV kills the run as a
# fault does, but gives the terminal back all the same. A run started with
# SIGINT and SIGHUP ignored keeps them ignored, and ends when its terminal
# goes away.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup signals signals "${1-}"

# A DAI text of one listing line, 16 bytes from DAI 0400; the image must
# hold them and a 0 after them.
printf '0400 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\000' >code.txt
synthetic_image template.sta 16
cp template.sta expected.sta
patch expected.sta $((ram + 0x0400)) '\000\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\000'

# The pane notes the terminal's modes around the run, the converter's pid and
# its exit code, then stays open so that its state can be read.
cat >"$folder/run.sh" <<RUN
ulimit -c 0
stty -g >'$folder/modes-before'
sh -c 'echo \$\$ >"$folder/pid"; exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 "$folder/daiconv"'
echo \$? >'$folder/exit-code'
stty -g >'$folder/modes-after'
exec sleep 60
RUN

# As under nohup or from a shell's `trap '' INT HUP`; nothing is left
# behind once the pane has gone.
cat >"$folder/run-ignoring.sh" <<RUN
trap '' INT HUP
sh -c 'echo \$\$ >"$folder/pid"; exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 "$folder/daiconv"'
echo \$? >'$folder/exit-code'
RUN

# run <script>: a new session runs it, up to the key wait after stage 2 of a
# listing, the image being util.sta.
runs=0
run() {
  rm -f "$folder"/{pid,exit-code,modes-before,modes-after}
  cp template.sta util.sta
  session="signals-$((runs += 1))"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 "bash '$folder/$1'" </dev/null

  to_stage_menu 2
  keys 2
  wait_row 8 "           Indiquez le nom du fichier texte 'DAI' :"
  line code.txt
  wait_row 11 "           Indiquez le nom du fichier image STA :"
  line util.sta
  wait_row 16 " en langage machine est : #400,"
  wait_row 22 " Appuyez sur une touche pour continuer..."
}

# within_a_second <start> <what>
within_a_second() { took "$1" 0 1 || fail "$2: the run took over a second to end"; }

# One session a run, side by side in the one server.
for way in INT TERM HUP QUIT USR1 USR2 ALRM PIPE VTALRM RTMIN C-c SEGV; do
  run run.sh
  start=$EPOCHREALTIME
  if [[ "$way" == C-c ]]; then
    keys C-c
    code=0
  else
    kill -s "$way" "$(cat "$folder/pid")"
    code=$((128 + $(kill -l "$way")))
  fi
  wait_exit "$code"
  within_a_second "$start" "$way"
  for _ in $(seq 50); do [[ -s "$folder/modes-after" ]] && break; sleep 0.05; done
  cmp -s "$folder/modes-before" "$folder/modes-after" || fail "$way: the terminal's modes were not restored"
  state="$(tmux -L "$socket" display -p -t "$session" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')"
  [[ "$state" == "0 1 0 0" ]] || fail "$way: alternate screen, cursor and keypad read '$state', not '0 1 0 0'"
  # A fault leaves no time to close the files.
  [[ "$way" == SEGV ]] || same_bytes util.sta expected.sta
done

# Ignored, SIGINT leaves the run at its key wait; the terminal going away
# (tmux closing the pane) ends it, its files closed, as SIGHUP would.
run run-ignoring.sh
kill -s INT "$(cat "$folder/pid")"
sleep 0.3
[[ ! -e "$folder/exit-code" ]] || fail "an ignored SIGINT ended the run with $(cat "$folder/exit-code")"
wait_row 22 " Appuyez sur une touche pour continuer..."
start=$EPOCHREALTIME
tmux -L "$socket" kill-session -t "$session"
wait_exit $((128 + $(kill -l HUP)))
within_a_second "$start" "the terminal gone"
same_bytes util.sta expected.sta
echo "PASS"
