#!/usr/bin/env bash
# A floating toolbar keeps working whatever dialogs were shown: the Graph toolbar dragged off its row
# floats over the plot; its Add Graph button opens Add Graph, closed with Esc, and again after that;
# after Print (Ctrl+P, Esc) its caption still drags it and its close box still closes it. Argument:
# the program.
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
e2e_window_geometry "$bar"
bar_x=$X bar_y=$Y bar_w=$WIDTH
e2e_log "the floating Graph toolbar at $bar_x,$bar_y, $bar_w wide"
# Its Add Graph button: the fifth button from the right end (Add Graph, Add Table Graph, Delete
# Graph, Duplicate Graph, Trace), in the middle of the bar's button row below its caption.
add_x=$((bar_x + bar_w - 118))
add_y=$((bar_y + 33))

# The button opens Add Graph each time, the first time and after the dialog was closed.
for time in first second; do
  e2e_log "Add Graph by the floating bar's button, the $time time"
  e2e_click "$add_x" "$add_y"
  e2e_wait_window '^Add Graph$' >/dev/null
  e2e_key Escape
  e2e_wait_window_gone '^Add Graph$'
  e2e_wait_settled
done

# After another dialog its caption drags it and its close box closes it.
e2e_key ctrl+p
e2e_wait_window '^Print Graphs$' >/dev/null
e2e_key Escape
e2e_wait_window_gone '^Print Graphs$'
e2e_wait_settled
e2e_drag $((bar_x + 60)) $((bar_y + 11)) $((bar_x - 140)) $((bar_y - 89)) 12
moved() {
  e2e_window_geometry "$bar"
  ((X == bar_x - 200 && Y == bar_y - 100))
}
e2e_wait_until "the floating bar was not moved by its caption (it stands at $X,$Y)" moved
e2e_wait_settled
e2e_click $((X + bar_w - 13)) $((Y + 11))
e2e_wait_window_gone '^Graph$'

curvella_exit
