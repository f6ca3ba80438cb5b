#!/usr/bin/env bash
# A main window closed minimised (from maximised) shows, at a start on a display without a window
# manager, in the state it would be restored to: nothing could restore it there from a task bar. It
# covers the work area, laid out at that size, and takes keys: Ctrl+N opens a new document. Argument:
# the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_maximized
curvella_minimize
# The task bar's Close: the window manager asks the window to close.
wmctrl -i -c "$MAIN" || e2e_fail "the main window could not be asked to close"
e2e_wait_exit

curvella_stop_window_manager
e2e_start_program "$CURVELLA_PROGRAM"
MAIN=$(e2e_wait_window '^Curvella - \[Untitled1\.cvg\]$')
e2e_wait_until "the main window stored minimised does not cover the work area (see main.png)" \
  curvella_covers_work_area_unmanaged
e2e_wait_settled
# Without a window manager the keys go to the window under the pointer.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) || e2e_fail "mouse over the window"
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'
e2e_key alt+F4
e2e_wait_exit
