#!/usr/bin/env bash
# Full Screen (F5) covers the whole screen every time, its plot laid out at that size: the top left and
# bottom right corners of the screen show the plot's white (a view laid out at the size it had before
# it was maximised leaves the rest of the screen black). Pressed four times, and once more after a new
# document was made and closed again (Ctrl+N, Ctrl+F4); Esc ends it each time. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_laid_out "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
curvella_wait_caption '^Curvella - \[ThreeGraphs\.cvg\]$'
e2e_wait_settled

shot=""
covered() {
  shot=$(e2e_screenshot full.png)
  [ "$(e2e_pixel "$shot" 5 5)" = "#FFFFFF" ] && [ "$(e2e_pixel "$shot" 1274 794)" = "#FFFFFF" ]
}
# The main window shows again: its menu bar's grey where the view was white.
back() {
  [ "$(e2e_pixel "$(e2e_screenshot back.png)" 5 5)" != "#FFFFFF" ]
}
full_screen() {
  e2e_log "F5, $1"
  e2e_key F5
  e2e_wait_until "the full-screen view does not cover the screen, $1 (see full.png)" covered
  e2e_wait_settled
  covered || e2e_fail "the full-screen view changed after it covered the screen, $1 (see full.png)"
  e2e_key Escape
  e2e_wait_until "Esc did not end the full-screen view, $1" back
  e2e_wait_settled
}

for time in first second third fourth; do full_screen "the $time time"; done
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled[0-9]+\.cvg\]$'
e2e_wait_settled
e2e_key ctrl+F4
curvella_wait_caption '^Curvella - \[ThreeGraphs\.cvg\]$'
e2e_wait_settled
full_screen "after a new document was closed"
curvella_exit
