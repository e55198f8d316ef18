#!/usr/bin/env bash
# A type-0 transfer and then a type-2 transfer into the same image, typed
# into the real executable ($1) running in a terminal under tmux; the image's
# bytes are checked at the end of the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup transfer run "${1-}"

# Waits until the screen shows the text (fixed string), at most 10 seconds.
wait_for() {
  local text="$1"
  for _ in $(seq 1 100); do
    if screen 2>/dev/null | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed: $text"
}

synthetic_image basic.sta 32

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

tmux_conf="$folder/tmux.conf"
cat >"$tmux_conf" <<'CONF'
set -g status off
CONF

tmux_start LANG=C.UTF-8 LC_ALL=C.UTF-8

wait_for "V1.01 maj 0206"
keys x
wait_for "2 - soit issu d'un transfert DAI-PC."
keys 2
wait_for "écran 12"

# The program and its table.
keys 1
wait_for "Indiquez le nom du fichier texte 'BASIC' :"
line prog.txt
wait_for "Indiquez le nom du fichier image STA :"
line basic.sta
wait_for "l'incorporation d'éventuelles variables."
[ "$(row 14)" = "Nom du programme : DEMO" ] || fail "row 14: no name line"
[ "$(row 18)" = " début : 3EC" ] || fail "row 18: no start address"
[ "$(row 19)" = "   fin : 3F0" ] || fail "row 19: no end address"
keys x
wait_for "écran 12"

# The variable into the same image.
keys 2
wait_for "Indiquez le nom du fichier texte 'variable' :"
line var.txt
wait_for "Indiquez le nom du fichier image STA :"
line basic.sta
wait_for "Appuyez sur une touche pour continuer..."
[ "$(row 14)" = "Nom de la variable : AB" ] || fail "row 14: no name line"
[ "$(row 16)" = " type FPT" ] || fail "row 16: no type"
[ "$(row 17)" = " Appuyez sur une touche pour continuer..." ] || fail "row 17: a message instead of the key wait"
keys x
wait_for "écran 12"

# Back to screen 1, the closing screen and the end of the run.
keys q
wait_for "2 - soit issu d'un transfert DAI-PC."
keys q
wait_for "Press any key to continue"
keys x
wait_exit

same_bytes basic.sta expected.sta
echo "PASS"
