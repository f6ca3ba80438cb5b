#!/usr/bin/env bash
# A floating toolbar keeps working whatever dialogs were shown: the Graph toolbar dragged off its row
# floats over the plot; it keeps its shape while a new document and the first one take turns as the
# active one; its Add Graph button opens Add Graph, closed with Esc, and again after that and after
# Print and Customize, after which the bar still has its shape; then its caption still drags it and
# its close box still closes it.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$E2E_TMP/Three.cvg"
curvella_start_laid_out "$E2E_TMP/Three.cvg"
curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
e2e_wait_settled

# The Graph toolbar's grab bar, at the left end of the third bar row, dragged over the plot.
e2e_drag $((X + 3)) $((Y + 61)) $((X + 700)) $((Y + 500)) 12 0.5
bar=$(e2e_wait_window '^Graph$')
e2e_wait_settled
# Its Add Graph button: on one row of buttons below the caption, the fifth button from the right end
# (Add Graph, Add Table Graph, Delete Graph, Duplicate Graph, Trace); on two rows (the bar narrower),
# the first of the second row.
add_graph_button() {
  e2e_window_geometry "$bar"
  if ((HEIGHT > 60)); then
    add_x=$((X + 19)) add_y=$((Y + HEIGHT - 16))
  else
    add_x=$((X + WIDTH - 118)) add_y=$((Y + 33))
  fi
}
add_graph_button
bar_x=$X bar_y=$Y bar_shape="${WIDTH}x$HEIGHT"
e2e_log "the floating Graph toolbar at $bar_x,$bar_y, $bar_shape"

# The shape the bar was given stays, whatever items the active document shows on it.
expect_bar_shape() {
  e2e_window_geometry "$bar"
  [ "${WIDTH}x$HEIGHT" = "$bar_shape" ] || e2e_fail "$1: the floating bar is ${WIDTH}x$HEIGHT, not $bar_shape"
}
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
expect_bar_shape "a new document active"
e2e_key ctrl+Tab
curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
e2e_wait_settled
expect_bar_shape "the first document active again"

# The button opens Add Graph each time, the first time and after the dialog was closed.
for time in first second; do
  e2e_log "Add Graph by the floating bar's button, the $time time"
  e2e_click "$add_x" "$add_y"
  e2e_wait_window '^Add Graph$' >/dev/null
  e2e_key Escape
  e2e_wait_window_gone '^Add Graph$'
  e2e_wait_settled
done

# After Print and after Customize (View > Toolbars > Customize...) its button still works, its caption
# drags it and its close box closes it.
e2e_key ctrl+p
e2e_wait_window '^Print Graphs$' >/dev/null
e2e_key Escape
e2e_wait_window_gone '^Print Graphs$'
e2e_wait_settled
e2e_menu_key alt+v
e2e_menu_key t
e2e_key c
e2e_wait_window '^Customize$' >/dev/null
e2e_wait_settled
e2e_key Escape
e2e_wait_window_gone '^Customize$'
e2e_wait_settled
expect_bar_shape "after Customize"
add_graph_button
e2e_click "$add_x" "$add_y"
e2e_wait_window '^Add Graph$' >/dev/null
e2e_key Escape
e2e_wait_window_gone '^Add Graph$'
e2e_wait_settled
e2e_drag $((bar_x + 60)) $((bar_y + 11)) $((bar_x - 140)) $((bar_y - 89)) 12
moved() {
  e2e_window_geometry "$bar"
  ((X == bar_x - 200 && Y == bar_y - 100))
}
e2e_wait_until "the floating bar was not moved by its caption (it stands at $X,$Y)" moved
e2e_wait_settled
e2e_click $((X + WIDTH - 13)) $((Y + 11))
e2e_wait_window_gone '^Graph$'

curvella_exit
