#!/usr/bin/env bash
# On a display without a window manager the maximised main window covers the work area all the same,
# laid out at that size (its document's bottom right is painted), and Full Screen (F5) covers the
# screen: the layer places a maximised window itself where no window manager maximises it. The
# program ends by Alt+F4 and starts maximised again. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_stop_window_manager
start() {
  e2e_start_program "$CURVELLA_PROGRAM" "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
  MAIN=$(e2e_wait_window "^Curvella - \[ThreeGraphs\.cvg\]$")
  e2e_wait_until "the main window does not cover the work area, $1 (see main.png)" \
    curvella_covers_work_area_unmanaged
  e2e_wait_settled
  # Without a window manager the keys go to the window under the pointer.
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) || e2e_fail "mouse over the window"
}

start "at the first start"
e2e_key F5
full() {
  local shot
  shot=$(e2e_screenshot full.png)
  [ "$(e2e_pixel "$shot" 5 5)" = "#FFFFFF" ] && [ "$(e2e_pixel "$shot" 1274 794)" = "#FFFFFF" ]
}
e2e_wait_until "the full-screen view does not cover the screen (see full.png)" full
e2e_wait_settled
e2e_key Escape
e2e_wait_until "Esc did not end the full-screen view" curvella_covers_work_area_unmanaged
e2e_wait_settled
e2e_key alt+F4
e2e_wait_exit

start "at the next start"
e2e_key alt+F4
e2e_wait_exit
