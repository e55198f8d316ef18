#!/usr/bin/env bash
# The Windows-text road in the real executable ($1) under tmux: a BASIC LIST
# through stage 1 (Windows text to DAI text) and stage 2 (into an edit
# image), then a machine-code listing through stage 1, then out through the
# closing screen. The bytes of every output are checked at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup text road "${1-}"

# The inputs: a Windows text of two lines, a listing of one line of 16 bytes,
# and a synthetic image (the whole memory image and a little after it, every
# byte 0x55 so that each change shows).
printf '10 PRINT "BONJOUR"\r\n20 END\r\n' >win.txt
listing='0400 C3 00 10 3E 01 D3 FF C9 00 11 22 33 44 55 66 77'
printf '%s\r\n' "$listing" >list.txt
synthetic_image edit.sta 64

# What the conversions must leave: CR LF turned into CR and one final 0; the
# 27 bytes of the DAI text from DAI 02EE, a 0 after them, and the pointers
# EE 02 08 03 followed by a 0 at DAI 00A2.
printf '10 PRINT "BONJOUR"\r20 END\r\000' >want-dai.txt
printf '%s\r\000' "$listing" >want-list.txt
cp edit.sta want-edit.sta
patch want-edit.sta $((ram + 0x02EE)) '10 PRINT "BONJOUR"\r20 END\r\000\000'
patch want-edit.sta $((ram + 0x00A2)) '\356\002\010\003\000'

# The locale is plain C, as in the spine's own test.
tmux_start -u LANG -u LANGUAGE LC_ALL=C

stage_menu='           Transformation d'"'"'un fichier texte windows'
prompt=' Appuyez sur une touche pour continuer...'

to_stage_menu
wait_row_is 12 "                   utilisez DAIedit.sta pour programme BASIC"

# Stage 1.
keys 1
wait_row_is 1 " écran 9"
wait_row_is 8 "           Indiquez le nom du fichier texte 'windows' :"
line win.txt
wait_row_is 11 "           Indiquez le nom du fichier texte 'DAI' :"
line dai.txt
wait_row_is 18 "  2  lignes traitées."
wait_row_is 19 "$prompt"
keys x
wait_row_is 1 " écran 11b"
wait_row_is 4 "$stage_menu"

# Stage 2.
keys 2
wait_row_is 1 " écran 9"
wait_row_is 8 "           Indiquez le nom du fichier texte 'DAI' :"
line dai.txt
wait_row_is 11 "           Indiquez le nom du fichier image STA :"
line edit.sta
wait_row_is 18 " Vous pouvez récupérer edit.sta dans MESS."
wait_row_is 19 "$prompt"
keys x
wait_row_is 1 " écran 11b"
keys 3
wait_row_is 1 " écran 1"

# A machine-code listing, through stage 1.
keys 1
wait_row_is 1 " écran 11a"
keys 2
wait_row_is 1 " écran 11b"
wait_row_is 12 "                   utilisez DAIutil.sta pour programme Langage Machine"
keys 1
wait_row_is 8 "           Indiquez le nom du fichier texte 'windows' :"
line list.txt
wait_row_is 11 "           Indiquez le nom du fichier texte 'DAI' :"
line ldai.txt
wait_row_is 18 "  1  lignes traitées."
keys x
wait_row_is 1 " écran 11b"

# Out through screen 1 and the closing screen.
keys 3
wait_row_is 1 " écran 1"
keys 3
wait_row_is 1 " écran fin"
wait_row_is 25 "Press any key to continue"
keys y

wait_exit

same_bytes dai.txt want-dai.txt
same_bytes ldai.txt want-list.txt
same_bytes edit.sta want-edit.sta
printf '10 PRINT "BONJOUR"\r\n20 END\r\n' | cmp -s - win.txt || fail "the Windows text was changed"
echo "PASS"
