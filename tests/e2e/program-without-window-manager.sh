#!/usr/bin/env bash
# On a display without a window manager the maximised main window covers the work area all the same,
# laid out at that size (its document's bottom right is painted), and Full Screen (F5) covers the
# screen: the layer places a maximised window itself where no window manager maximises it. The
# program ends by Alt+F4 and starts maximised again. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

kill "$E2E_WM_PID"
wait "$E2E_WM_PID" 2>/dev/null || true
E2E_WM_PID=""

# The main window covers the work area (less the frame a window manager would draw) and its document's
# bottom right corner is painted.
covers_work_area() {
  e2e_window_geometry "$MAIN"
  ((WIDTH >= 1272 && HEIGHT >= 773)) &&
    [ "$(e2e_pixel "$(e2e_screenshot main.png)" $((X + WIDTH - 60)) $((Y + HEIGHT - 60)))" != "#000000" ]
}
start() {
  e2e_start_program "$CURVELLA_PROGRAM" "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
  MAIN=$(e2e_wait_window "^Curvella - \[ThreeGraphs\.cvg\]$")
  e2e_wait_until "the main window does not cover the work area, $1 (see main.png)" covers_work_area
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
e2e_wait_until "Esc did not end the full-screen view" covers_work_area
e2e_wait_settled
e2e_key alt+F4
e2e_wait_exit

start "at the next start"
e2e_key alt+F4
e2e_wait_exit
