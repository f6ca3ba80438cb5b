#!/usr/bin/env bash
# The program's panels moved with the mouse, and what it stores of them at its end. The Calculator
# dropped onto the Graph List's caption makes a tab group; the Graph List's tab dragged to the top of
# the dock takes it out of the group, above the Calculator. Tabs again: the Graph List's tab dragged
# out near the top of the screen floats it with its title bar on the screen under the pointer; dragged
# by that title bar to the right edge it docks in the empty right dock panel.
# Arguments: the program, the shell probe.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
PROBE=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# A drag with the left button (e2e_drag) in steps.
drag() {
  e2e_drag "$1" "$2" "$3" "$4" 12
  e2e_wait_settled
}

# What the program stored: "site <name> <tree>" lines, after its end.
expect_workspace() {
  local expected=$1 stored
  stored=$("$PROBE" workspace | sort | tr '\n' ';') || e2e_fail "no stored workspace"
  [ "$stored" = "$expected" ] || e2e_fail "the stored layout is \"$stored\", expected \"$expected\""
}

start() {
  curvella_start
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  curvella_wait_maximized
  e2e_wait_settled
  main_x=$X main_y=$Y main_w=$WIDTH
  # The default layout: the Graph List's caption strip at the top of the left dock panel, the
  # Calculator's 440 pixels down; with both in a tab group, the tabs along the panel's bottom, the
  # Graph List's second.
  list_caption="$((main_x + 60)) $((main_y + 81))"
  calc_caption="$((main_x + 60)) $((main_y + 440))"
  list_tab="$((main_x + 98)) $((main_y + 739))"
}

start
drag $calc_caption $list_caption
drag $list_tab $((main_x + 98)) $((main_y + 94))
[ -z "$(xdotool search --onlyvisible --name '^(Graph List|Calculator)$' 2>/dev/null)" ] ||
  e2e_fail "a panel floats after the drop beside the tab group"
curvella_exit
expect_workspace "site LeftDockPanel V[GraphListForm BoxCalcForm];"

# The next run starts from the default layout again.
rm -f "$CURVELLA_STORE"
start
drag $calc_caption $list_caption
drag $list_tab $((main_x + 640)) $((main_y + 30))
panel=$(e2e_wait_window '^Graph List$')
e2e_window_geometry "$panel"
((Y >= 0 && Y <= main_y + 30 && main_y + 30 < Y + 24)) ||
  e2e_fail "the Graph List floats at $X,$Y ($WIDTH x $HEIGHT), not held by its title bar at y $((main_y + 30))"
drag $((X + 30)) $((Y + 8)) $((main_x + main_w - 3)) $((main_y + 400))
e2e_wait_window_gone '^Graph List$'
curvella_exit
expect_workspace "site LeftDockPanel V[BoxCalcForm];site RightDockPanel V[GraphListForm];"
