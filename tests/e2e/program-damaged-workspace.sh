#!/usr/bin/env bash
# A settings store whose dock workspace is damaged: the program starts with the default layout (the
# Graph List docked at the top of the left panel and the Calculator below it, the main window
# maximized), opens a menu at the first key press, and uses at most a tenth of a processor when idle.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$(dirname "$0")/../data/settings/damaged-workspace.txt" "$CURVELLA_STORE"
grep -q '^B Dock1=0000000000' "$CURVELLA_STORE" || e2e_fail "the fixture store changed"

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_wait_maximized
E2E_WAIT=30 e2e_wait_settled

shot=$(e2e_screenshot layout.png)
curvella_expect_default_layout "$shot"
# The colour of both caption strips at 100 pixels.
for row in $(curvella_left_captions "$shot"); do
  e2e_expect_pixel "$shot" $((X + 100)) $((Y + row)) "#CCD7E2"
done

e2e_activate "$MAIN"
e2e_menu_key alt+g
e2e_key Escape Escape
e2e_wait_menus_closed

e2e_wait_settled
cpu=$(e2e_cpu_percent "$E2E_PROGRAM_PID" 2)
e2e_log "idle processor use: $cpu%"
((cpu <= 10)) || e2e_fail "the idle program uses $cpu% of a processor"
curvella_exit
