#!/usr/bin/env bash
# A type-0 transfer and then a type-2 transfer into the same image, typed
# into the real executable ($1) running in a terminal under tmux; the image's
# bytes are checked at the end of the run.
set -euo pipefail

exe="$(realpath "$1")"
work="$(mktemp -d)"
sock="daiconv-transfer-$$-$RANDOM"
tm() { tmux -L "$sock" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tm capture-pane -p -t run >&2 || true
  exit 1
}

row() { # the text of row $1 (1-25) of the pane
  tm capture-pane -p -t run | sed -n "$1p"
}

# Waits until the screen shows the text (fixed string), at most 10 seconds.
wait_for() {
  local text="$1"
  for _ in $(seq 1 100); do
    if tm capture-pane -p -t run 2>/dev/null | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $text"
}

# Writes bytes given as printf escapes at a file offset, in place.
patch() {
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The converter works in its own folder: it and every file go there.
cp "$exe" "$work/daiconv"
cd "$work"

# A synthetic image: the memory image ends at offset 0x24174, a little of the
# saved state follows; every byte 0x55 so that each change shows.
head -c $((0x24175 + 32)) /dev/zero | tr '\0' '\125' >basic.sta
ram=$((0x14175))

# Type 0: the name DEMO, a program of 4 bytes and a variable table holding the
# entry of the FPT variable AB (header 0x42, the name, size byte 2, storage
# address 0x2000).
printf '0\000\004\245DEMO\245''\000\004\245\001\002\003\004\245''\000\006\245\102AB\002\000\040\245' >prog.txt
# Type 2: the variable AB, type byte 0 (FPT), 4 data bytes.
printf '2\000\002\245AB\245''\000\001\245\000\245''\000\004\245\201\100\000\000\245' >var.txt

# What the two conversions leave: the program and the table from DAI 03EC,
# a 0 after them, the pointers 029B-02A6, the data from DAI 2002 and a 0.
cp basic.sta expected.sta
patch expected.sta $((ram + 0x03EC)) '\001\002\003\004\102AB\002\000\040\000'
patch expected.sta $((ram + 0x029B)) '\354\002\000\001\354\003\360\003\365\003\000\000'
patch expected.sta $((ram + 0x2002)) '\201\100\000\000\000'

cat >tmux.conf <<'CONF'
set -g status off
CONF

tm new-session -d -s run -x 80 -y 25 \
  "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 '$work/daiconv' ; echo \$? >'$work/exit-code'" </dev/null

wait_for "V1.01 maj 0206"
tm send-keys -t run x
wait_for "2 - soit issu d'un transfert DAI-PC."
tm send-keys -t run 2
wait_for "écran 12"

# The program and its table.
tm send-keys -t run 1
wait_for "Indiquez le nom du fichier texte 'BASIC' :"
tm send-keys -t run -l prog.txt
tm send-keys -t run Enter
wait_for "Indiquez le nom du fichier image STA :"
tm send-keys -t run -l basic.sta
tm send-keys -t run Enter
wait_for "l'incorporation d'éventuelles variables."
[ "$(row 14)" = "Nom du programme : DEMO" ] || fail "row 14: no name line"
[ "$(row 18)" = " début : 3EC" ] || fail "row 18: no start address"
[ "$(row 19)" = "   fin : 3F0" ] || fail "row 19: no end address"
tm send-keys -t run x
wait_for "écran 12"

# The variable into the same image.
tm send-keys -t run 2
wait_for "Indiquez le nom du fichier texte 'variable' :"
tm send-keys -t run -l var.txt
tm send-keys -t run Enter
wait_for "Indiquez le nom du fichier image STA :"
tm send-keys -t run -l basic.sta
tm send-keys -t run Enter
wait_for "Appuyez sur une touche pour continuer..."
[ "$(row 14)" = "Nom de la variable : AB" ] || fail "row 14: no name line"
[ "$(row 16)" = " type FPT" ] || fail "row 16: no type"
[ "$(row 17)" = " Appuyez sur une touche pour continuer..." ] || fail "row 17: a message instead of the key wait"
tm send-keys -t run x
wait_for "écran 12"

# Back to screen 1, the closing screen and the end of the run.
tm send-keys -t run q
wait_for "2 - soit issu d'un transfert DAI-PC."
tm send-keys -t run q
wait_for "Press any key to continue"
tm send-keys -t run x
for _ in $(seq 1 150); do
  [ -s "$work/exit-code" ] && break
  sleep 0.1
done
[ -s "$work/exit-code" ] || fail "the run did not end after the last key"
[ "$(cat "$work/exit-code")" = 0 ] || fail "the converter exited with $(cat "$work/exit-code")"

cmp expected.sta basic.sta || {
  cmp -l expected.sta basic.sta | head -20 >&2
  fail "the image does not hold the expected bytes"
}
echo "PASS"
