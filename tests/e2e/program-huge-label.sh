#!/usr/bin/env bash
# A document whose one label holds 60 MB of text (one line of "W", as a file may hold): the program
# shows the document with its label painted, ends at Alt+F4, and its memory stays small.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
# The program reads the 60 MB before its main window shows: on a machine whose cores are all busy that
# takes several times the usual wait.
E2E_WAIT=$((E2E_WAIT * 4))
e2e_setup
source "$(dirname "$0")/program-lib.sh"

gunzip -c "$CURVELLA_DOCUMENTS/HugeLabel.cvg.gz" >"$E2E_TMP/Huge label.cvg"
[ "$(stat -c %s "$E2E_TMP/Huge label.cvg")" -gt 60000000 ] || e2e_fail "the fixture document changed"

curvella_start_laid_out "$E2E_TMP/Huge label.cvg"
curvella_wait_caption '^Curvella - \[Huge label\.cvg\]$'

# The label stands at the middle of the plot (where the axes cross) and runs out at its right. Its
# letters fill the band right of the origin with ink; the axis, its ticks and numbers alone leave
# less than half as much there.
label_ink() {
  local shot left top
  shot=$(e2e_screenshot label.png)
  left=$((X + 240 + (WIDTH - 240) / 2 + 20))
  top=$((Y + 100 + (HEIGHT - 130) / 2 - 30))
  convert "$shot" -crop "$((X + WIDTH - 10 - left))x60+$left+$top" +repage -alpha set -channel RGBA \
    -fill "#00000000" -opaque "#FFFFFFFF" sparse-color:- | tr ' ' '\n' | grep -c , || true
}
label_painted() {
  ink=$(label_ink)
  ((ink >= 2000))
}
e2e_wait_until "the label is not painted: too little ink right of the origin" label_painted

e2e_wait_settled
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PROGRAM_PID/status")
[ -n "$peak" ] || e2e_fail "no peak memory of the program"
((peak < 600 * 1024)) || e2e_fail "the program's memory peaked at $((peak / 1024)) MB"
curvella_exit
