#!/usr/bin/env bash
# Both panels floated with the mouse, the Graph List by a double click on its caption and the
# Calculator by a drag of its caption out of the dock, each then moved by its title bar: after the end
# and a new start both float again where they were, and the dock at the left stays empty.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# A drag with the left button in steps.
drag() {
  e2e_drag "$1" "$2" "$3" "$4" 12
  e2e_wait_settled
}

start() {
  curvella_start_maximized
  main_x=$X main_y=$Y
}

# The place and size of the floating panel with the title: "x y width height".
panel_geometry() {
  e2e_window_geometry "$(e2e_wait_window "^$1\$")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Moves the floating panel with the title by its title bar so that its top-left corner lands at x y.
move_panel() {
  local x y
  read -r x y _ < <(panel_geometry "$1")
  drag $((x + 30)) $((y + 8)) $(($2 + 30)) $(($3 + 8))
}

start
shot=$(e2e_screenshot default.png)
curvella_expect_default_layout "$shot"
# The Graph List's caption strip is at the top of the dock, the Calculator's below it; once the Graph
# List floats, the Calculator's moves up to the top.
e2e_double_click $((main_x + 60)) $((main_y + 81))
e2e_wait_window '^Graph List$' >/dev/null
e2e_wait_settled
move_panel "Graph List" $((main_x + 420)) $((main_y + 160))
drag $((main_x + 60)) $((main_y + 81)) $((main_x + 900)) $((main_y + 120))
e2e_wait_window '^Calculator$' >/dev/null
move_panel "Calculator" $((main_x + 800)) $((main_y + 240))
declare -A floated
for panel in "Graph List" "Calculator"; do
  floated[$panel]=$(panel_geometry "$panel")
  e2e_log "the $panel floats at ${floated[$panel]}"
done
curvella_exit

start
for panel in "Graph List" "Calculator"; do
  now=$(panel_geometry "$panel")
  [ "$now" = "${floated[$panel]}" ] || e2e_fail "the $panel floats at $now, not at ${floated[$panel]} as at the end"
done
# No caption strip with its close cross at the top of the dock: the documents reach the left edge.
shot=$(e2e_screenshot restarted.png)
[ "$(e2e_pixel "$shot" $((main_x + 222)) $((main_y + 81)))" != "#000000" ] ||
  e2e_fail "a panel is docked at the left after the new start (see restarted.png)"
curvella_exit
