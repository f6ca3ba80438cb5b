#!/usr/bin/env bash
# The main window maximised at the start and restored by the window manager (a double click on its
# title bar) goes to its normal place, before anything else moves or sizes it, and the next start shows
# it there, restored: the window manager's report that it maximised the window gives the window to it,
# so that its restore is heard, and the layer puts the restored window where it was before it was
# maximised. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The main window's normal place at a first start: a frame of 620 x 400 centred on the 1280 x 800
# screen, its client area 4 and 23 pixels inside it.
normal="334 223 612 373"

maximized() {
  [[ "$(xprop -id "$MAIN" _NET_WM_STATE 2>/dev/null || true)" == *_NET_WM_STATE_MAXIMIZED* ]]
}
at_normal_place() {
  e2e_window_geometry "$MAIN"
  [ "$X $Y $WIDTH $HEIGHT" = "$normal" ]
}

curvella_start_maximized
e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
e2e_wait_until "a double click on the title bar did not restore the main window" eval '! maximized'
e2e_wait_until "the restored main window is not at its normal place $normal (x y width height)" at_normal_place
e2e_wait_settled
at_normal_place || e2e_fail "the restored main window left its normal place for $X $Y $WIDTH $HEIGHT"
curvella_exit

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
! maximized || e2e_fail "the next start shows the main window maximised"
at_normal_place || e2e_fail "the next start shows the main window at $X $Y $WIDTH $HEIGHT, not at $normal"
curvella_exit
