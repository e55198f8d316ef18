#!/usr/bin/env bash
# The Windows-text road in the real executable ($1) under tmux: a BASIC LIST
# through stage 1 (Windows text to DAI text) and stage 2 (into an edit
# image), then a machine-code listing through stage 1, then out through the
# closing screen. The bytes of every output are checked at the end.
set -euo pipefail

exe="$(readlink -f "${1:?usage: tmux_text_road.sh path/to/daiconv}")"
socket="daiconv-text-$$-$RANDOM"
folder="$(mktemp -d)"
session=road

cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tmux -L "$socket" capture-pane -p -t "$session" >&2 2>/dev/null || true
  exit 1
}

# The converter works in its own folder: it and every file go there.
cp "$exe" "$folder/daiconv"
cd "$folder"

# Writes bytes given as printf escapes at a file offset, in place.
patch() {
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The inputs: a Windows text of two lines, a listing of one line of 16 bytes,
# and a synthetic image (the whole memory image and a little after it, every
# byte 0x55 so that each change shows).
printf '10 PRINT "BONJOUR"\r\n20 END\r\n' >win.txt
line='0400 C3 00 10 3E 01 D3 FF C9 00 11 22 33 44 55 66 77'
printf '%s\r\n' "$line" >list.txt
head -c $((0x24175 + 64)) /dev/zero | tr '\0' '\125' >edit.sta

# What the conversions must leave: CR LF turned into CR and one final 0; the
# 27 bytes of the DAI text from DAI 02EE, a 0 after them, and the pointers
# EE 02 08 03 followed by a 0 at DAI 00A2.
printf '10 PRINT "BONJOUR"\r20 END\r\000' >want-dai.txt
printf '%s\r\000' "$line" >want-list.txt
ram=$((0x14175))
cp edit.sta want-edit.sta
patch want-edit.sta $((ram + 0x02EE)) '10 PRINT "BONJOUR"\r20 END\r\000\000'
patch want-edit.sta $((ram + 0x00A2)) '\356\002\010\003\000'

# The window front end must not be picked; the locale is plain C, as in the
# spine's own test.
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env -u DISPLAY -u WAYLAND_DISPLAY -u LANG -u LANGUAGE LC_ALL=C '$folder/daiconv' ; echo \$? >'$folder/exit-code'" \
  </dev/null

row() { # the text of row $1 (1-25) of the pane, without trailing blanks
  tmux -L "$socket" capture-pane -p -t "$session" | sed -n "$1p" | sed 's/ *$//'
}

# Waits until row $1 reads exactly $2.
wait_row() {
  local r="$1" want="$2" deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    [[ "$(row "$r" 2>/dev/null)" == "$want" ]] && return 0
    sleep 0.05
  done
  fail "row $r does not read '$want' (it reads '$(row "$r" 2>/dev/null)')"
}

key() { tmux -L "$socket" send-keys -t "$session" "$@"; }
name() {
  key -l "$1"
  key Enter
}

stage_menu='           Transformation d'"'"'un fichier texte windows'
prompt=' Appuyez sur une touche pour continuer...'

wait_row 1 " écran 0"
key x
wait_row 1 " écran 1"
key 1
wait_row 1 " écran 11a"
key 1
wait_row 1 " écran 11b"
wait_row 12 "                   utilisez DAIedit.sta pour programme BASIC"

# Stage 1.
key 1
wait_row 1 " écran 9"
wait_row 8 "           Indiquez le nom du fichier texte 'windows' :"
name win.txt
wait_row 11 "           Indiquez le nom du fichier texte 'DAI' :"
name dai.txt
wait_row 18 "  2  lignes traitées."
wait_row 19 "$prompt"
key x
wait_row 1 " écran 11b"
wait_row 4 "$stage_menu"

# Stage 2.
key 2
wait_row 1 " écran 9"
wait_row 8 "           Indiquez le nom du fichier texte 'DAI' :"
name dai.txt
wait_row 11 "           Indiquez le nom du fichier image STA :"
name edit.sta
wait_row 18 " Vous pouvez récupérer edit.sta dans MESS."
wait_row 19 "$prompt"
key x
wait_row 1 " écran 11b"
key 3
wait_row 1 " écran 1"

# A machine-code listing, through stage 1.
key 1
wait_row 1 " écran 11a"
key 2
wait_row 1 " écran 11b"
wait_row 12 "                   utilisez DAIutil.sta pour programme Langage Machine"
key 1
wait_row 8 "           Indiquez le nom du fichier texte 'windows' :"
name list.txt
wait_row 11 "           Indiquez le nom du fichier texte 'DAI' :"
name ldai.txt
wait_row 18 "  1  lignes traitées."
key x
wait_row 1 " écran 11b"

# Out through screen 1 and the closing screen.
key 3
wait_row 1 " écran 1"
key 3
wait_row 1 " écran fin"
wait_row 25 "Press any key to continue"
key y

deadline=$((SECONDS + 15))
while [[ ! -s "$folder/exit-code" ]]; do
  ((SECONDS < deadline)) || fail "the converter has not exited after the last key"
  sleep 0.05
done
code="$(cat "$folder/exit-code")"
[[ "$code" == 0 ]] || fail "the converter exited with $code"

same() { # file, expected file
  cmp -s "$1" "$2" || fail "$1 differs from what it must hold: $(cmp "$1" "$2" 2>&1 || true)"
}
same dai.txt want-dai.txt
same ldai.txt want-list.txt
same edit.sta want-edit.sta
printf '10 PRINT "BONJOUR"\r\n20 END\r\n' | cmp -s - win.txt || fail "the Windows text was changed"
echo "PASS"
