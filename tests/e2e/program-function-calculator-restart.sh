#!/usr/bin/env bash
# The Function Calculator left open at exit comes back at the next start with the same settings, and
# the main window works beside it: Alt+F opens the File menu at the first press, a click on the New
# button of the Standard toolbar makes "Untitled2.cvg", and the idle program uses at most a tenth of a
# processor. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_menu_key alt+c
e2e_key f
e2e_wait_window '^Function Calculator$' >/dev/null
e2e_wait_settled
curvella_exit

curvella_start
e2e_wait_window '^Function Calculator$' >/dev/null
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
E2E_WAIT=30 e2e_wait_settled
e2e_window_geometry "$MAIN"

# Alt+F: the File menu opens below its item at the left of the menu bar; Esc twice closes it.
e2e_activate "$MAIN"
e2e_menu_key alt+f
menu=$(e2e_menu_windows)
menu=${menu%%$'\n'*}
e2e_window_geometry "$menu"
((X < 60 && Y > 20 && Y < 80)) || e2e_fail "the menu Alt+F opened is at $X,$Y, not below the File item"
e2e_key Escape Escape
e2e_wait_menus_closed

# The New button, 18 x 35 pixels into the main window.
e2e_window_geometry "$MAIN"
e2e_click $((X + 18)) $((Y + 35))
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'

e2e_wait_settled
cpu=$(e2e_cpu_percent "$E2E_PROGRAM_PID" 2)
e2e_log "idle processor use: $cpu%"
((cpu <= 10)) || e2e_fail "the idle program uses $cpu% of a processor"
curvella_exit
