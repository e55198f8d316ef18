#!/usr/bin/env bash
# A machine-code listing typed on a PC (CR LF line ends, one bad digit) goes
# through stage 1 and stage 2 into a utility image, in the real executable
# ($1) running in a terminal under tmux: the bad-digit report, the end screen
# and the image's bytes are checked.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup listing listing "${1-}"

# Two lines of 16 bytes from DAI 0400 as a PC editor saves them; the second
# byte of the second line is typed "1G".
printf '0400 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n' >prog.txt
printf '0410 10 1G 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\r\n' >>prog.txt

# A synthetic utility image.
synthetic_image util.sta 16
# The code from DAI 0400, the bad digit counted as F, and the 0 after it.
cp util.sta expected.sta
patch expected.sta $((ram + 0x0400)) '\000\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017'
patch expected.sta $((ram + 0x0410)) '\020\037\022\023\024\025\026\027\030\031\032\033\034\035\036\037\000'

tmux_start

to_stage_menu 2

# Stage 1: the Windows text into a DAI text.
keys 1
wait_row 1 " écran 9"
line prog.txt
wait_row 11 "           Indiquez le nom du fichier texte 'DAI'"
line code.txt
wait_row 18 "  2  lignes traitées."
keys x
wait_row 1 " écran 11b"

# Stage 2: the DAI text into the image; the bad digit is reported first.
keys 2
wait_row 1 " écran 9"
line code.txt
wait_row 11 "           Indiquez le nom du fichier image STA"
line util.sta
wait_row 14 "          TRAITEMENT DES ERREURS DE SAISIE DE LA LISTE DE CODES"
expect_row 16 "          valeur hors 0/F = &H47 caractère erroné (G)"
expect_row 17 "          ligne 2  octet 10 / 53 octets par ligne"
expect_row 18 "          Veuillez noter ces valeurs pour corriger la liste initiale"
expect_row 19 " Appuyez sur une touche pour continuer..."
keys x
wait_row 15 " L'adresse d'implantation du programme"
expect_row 14 ""
expect_row 16 " en langage machine est : #400,"
expect_row 17 "   l'adresse de fin est : #420"
expect_row 18 " Veuillez noter ces informations, utiles pour la sauvegarde,"
expect_row 19 " après transfert dans l'émulateur MESS."
expect_row 20 ""
expect_row 21 ""
expect_row 22 " Appuyez sur une touche pour continuer..."
keys x
wait_row 1 " écran 11b"

# Back to screen 1, the closing screen and the end of the run.
keys q
wait_row 1 " écran 1"
keys q
wait_row 1 " écran fin"
wait_row 25 "Press any key to continue"
keys y

wait_exit

same_bytes util.sta expected.sta
echo "PASS"
