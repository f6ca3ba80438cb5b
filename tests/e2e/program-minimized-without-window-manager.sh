#!/usr/bin/env bash
# A main window closed minimised (from maximised) shows, at a start on a display without a window
# manager, in the state it would be restored to: nothing could restore it there from a task bar. It
# covers the work area, laid out at that size, and takes keys: Ctrl+N opens a new document. Argument:
# the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

minimized() {
  [[ "$(xprop -id "$MAIN" WM_STATE 2>/dev/null || true)" == *"window state: Iconic"* ]]
}
curvella_start_maximized
xdotool windowminimize "$MAIN" || e2e_fail "the main window could not be asked to minimise"
e2e_wait_until "the main window was not minimised" minimized
e2e_wait_settled
# The task bar's Close: the window manager asks the window to close.
wmctrl -i -c "$MAIN" || e2e_fail "the main window could not be asked to close"
e2e_wait_exit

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
e2e_start_program "$CURVELLA_PROGRAM"
MAIN=$(e2e_wait_window '^Curvella - \[Untitled1\.cvg\]$')
e2e_wait_until "the main window stored minimised does not cover the work area (see main.png)" covers_work_area
e2e_wait_settled
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) || e2e_fail "mouse over the window"
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'
e2e_key alt+F4
e2e_wait_exit
