#!/usr/bin/env bash
# The view commands and the full-screen view on a real X server: "Zoom In X and Y" halves both
# intervals of the new document around their middles and the saved file holds the new view; F5 shows
# the document over the whole screen and Esc brings the main window back (help: program-help.sh).
# Arguments: the program, the probe.
source "$(dirname "$0")/shell-lib.sh"
program=$1
probe=$2

e2e_setup
cd "$E2E_TMP"
e2e_start_program "$program"
wid=$(e2e_wait_window "^Curvella - \[Untitled1.cvg\]$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
e2e_wait_settled

# "Zoom In X and Y" on the Standard toolbar, 305 x 34 pixels into the main window.
e2e_click $((X + 305)) $((Y + 34))
dialog=$(e2e_open_dialog "$wid" "^Save" ctrl+s)
e2e_type "$E2E_TMP/zoomed"
e2e_key Return
e2e_wait_window_gone "^Save"
e2e_wait_for_file zoomed.cvg
view=$("$probe" view zoomed.cvg) || e2e_fail "zoomed.cvg is no document"
[ "$view" = "-5 5 -5 5" ] || e2e_fail "the saved view is $view, expected -5 5 -5 5"

# F5: the document over the whole screen, the title bar gone; Esc: the main window again.
e2e_wait_settled
e2e_activate "$wid"
before=$(e2e_pixel "$(e2e_screenshot before.png)" 640 8)
[ "$before" != "#FFFFFF" ] || e2e_fail "the title bar is white"
full_screen() {
  local shot
  shot=$(e2e_screenshot full.png)
  [ "$(e2e_pixel "$shot" 640 8)" = "#FFFFFF" ] && [ "$(e2e_pixel "$shot" 2 790)" = "#FFFFFF" ]
}
e2e_key F5
e2e_wait_until "F5 did not show the document over the whole screen (see full.png)" full_screen
e2e_wait_settled
title_bar_back() {
  [ "$(e2e_pixel "$(e2e_screenshot after.png)" 640 8)" = "$before" ]
}
e2e_key Escape
e2e_wait_until "Esc did not bring the main window back (see after.png)" title_bar_back
