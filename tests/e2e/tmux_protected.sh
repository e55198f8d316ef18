#!/usr/bin/env bash
# Files a user may have that the converter cannot write or read, in the real
# executable ($1) under tmux, run as an ordinary user (root opens every file):
# a read-only image, an image its owner may not even read, and an append-only
# one where root can make it, are refused with the image left as it is, no
# missing source created, and the run going on; another user's image in a
# sticky folder converts where the system guards such folders
# (fs.protected_regular, which refuses O_CREAT there); a pipe named as the
# source ends the run on the anomaly screen at once instead of waiting on it.
# Then, under a file size limit, a write that fails is reported on the
# anomaly screen (the converter is not killed by the limit's signal) and the
# terminal is left usable.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash"

tmux_setup protected run "${1-}"
chmod 0777 "$folder"
as_user=""
[[ "$(id -u)" == 0 ]] && as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"

printf '10 REM\r\000' >prog.txt
synthetic_image ro.sta 16
chmod 0444 ro.sta
cp ro.sta want.sta
synthetic_image z.sta 16
cp z.sta want-z.sta
chmod 0000 z.sta
mkfifo -m 0444 pipe.txt
chmod 0644 prog.txt
synthetic_image ap.sta 16
chmod 0666 ap.sta
append_only=""
[[ "$(id -u)" == 0 ]] && chattr +a ap.sta 2>/dev/null && append_only=yes
trap 'chattr -a "$folder/ap.sta" 2>/dev/null || true; tmux_cleanup' EXIT
sticky=""
if [[ "$(id -u)" == 0 && "$(cat /proc/sys/fs/protected_regular 2>/dev/null || echo 0)" != 0 ]]; then
  mkdir -m 1777 st
  synthetic_image st/th.sta 16
  chown daemon st/th.sta
  chmod 0666 st/th.sta
  sticky=yes
fi

tmux_start LANG=C.UTF-8 LC_ALL=C.UTF-8 $as_user

to_stage_menu

# Stage 2 into the read-only image.
keys 2
wait_row_is 1 " écran 9"
line prog.txt
line ro.sta
wait_row_is 16 " Appuyez sur une touche pour continuer..."
expect_row 14 " Erreur, le fichier ro.sta est protégé en écriture."
expect_row 15 " Aucun fichier n'a été modifié."
keys x
wait_row_is 1 " écran 11b"
same_bytes ro.sta want.sta

# A misspelt source into an image nobody may open: refused, nothing created.
keys 2
wait_row_is 1 " écran 9"
line none.txt
line z.sta
wait_row_is 16 " Appuyez sur une touche pour continuer..."
expect_row 14 " Erreur, le fichier z.sta est protégé en écriture."
keys x
wait_row_is 1 " écran 11b"
[[ ! -e none.txt ]] || fail "none.txt was created"
chmod 0644 z.sta
same_bytes z.sta want-z.sta

if [[ -n "$append_only" ]]; then
  cp ap.sta want-ap.sta
  keys 2
  wait_row_is 1 " écran 9"
  line prog.txt
  line ap.sta
  wait_row_is 16 " Appuyez sur une touche pour continuer..."
  expect_row 14 " Erreur, le fichier ap.sta est protégé en écriture."
  keys x
  wait_row_is 1 " écran 11b"
  same_bytes ap.sta want-ap.sta
fi

if [[ -n "$sticky" ]]; then
  keys 2
  wait_row_is 1 " écran 9"
  line prog.txt
  line st/th.sta
  wait_row_is 18 " Vous pouvez récupérer st/th.sta dans MESS."
  keys x
  wait_row_is 1 " écran 11b"
fi

# Stage 1 from the pipe: refused at the open, without waiting on it.
keys 1
wait_row_is 1 " écran 9"
line pipe.txt
line out.txt
wait_row_is 25 "Press any key to continue"
expect_row 14 " Faites une copie d'écran."
keys x
wait_exit
[[ ! -e out.txt ]] || fail "out.txt was created"

# A file size limit of 50 KiB: stage 2 into a writable image fails at its
# first write.
synthetic_image img.sta 16
cp img.sta want-img.sta
rm -f "$folder/exit-code"
tmux -L "$socket" kill-server >/dev/null 2>&1 || true
tmux_start LANG=C.UTF-8 LC_ALL=C.UTF-8 prlimit --fsize=51200
to_stage_menu
keys 2
wait_row_is 1 " écran 9"
line prog.txt
line img.sta
wait_row_is 25 "Press any key to continue"
expect_row 14 " Faites une copie d'écran."
screen | grep -q "Vous pouvez" && fail "a success text above the anomaly"
keys x
wait_exit
same_bytes img.sta want-img.sta
echo "PASS"
