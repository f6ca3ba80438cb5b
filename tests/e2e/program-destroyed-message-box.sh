#!/usr/bin/env bash
# A message box whose window another program destroys (xdotool windowclose) counts as closed, and the
# program goes on as after the box is answered: the start's error about a settings file that cannot be
# read (a folder stands in its place) gives way to the main window, which takes keys; the error at the
# end about a settings file that cannot be written (the program runs under a file size limit smaller
# than the file) lets the program end. A dialog destroyed so is closed too, and shows again when it is
# asked for. A dialog of the toolkit destroyed so counts as cancelled: after the file dialog of Ctrl+O
# the main window takes Ctrl+N, and after the font dialog of Document Properties > Legend > Font...
# Esc closes Document Properties. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# Destroys the window of that title once it shows.
destroy_window() {
  local window
  window=$(e2e_wait_window "$1")
  e2e_wait_settled
  xdotool windowclose "$window" || e2e_fail "xdotool windowclose $window"
  e2e_wait_window_gone "$1"
}

# The start.
mkdir "$CURVELLA_STORE"
e2e_start_program "$CURVELLA_PROGRAM"
destroy_window "^Error$"
MAIN=$(e2e_wait_window "^Curvella - ")
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'

# Add Graph (the first command of the Graphs menu), destroyed, and asked for again.
add_graph() {
  e2e_wait_settled
  e2e_activate "$MAIN"
  e2e_menu_key alt+g
  e2e_key Return
}
add_graph
destroy_window "^Add Graph$"
add_graph
e2e_wait_window "^Add Graph$" >/dev/null
e2e_key Escape
e2e_wait_window_gone "^Add Graph$"

e2e_wait_settled
e2e_key ctrl+o
destroy_window "^Open$"
e2e_wait_settled
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled3\.cvg\]$'

e2e_wait_settled
e2e_menu_key alt+g
e2e_key d
props=$(e2e_wait_window "^Document Properties$")
e2e_wait_settled
e2e_window_geometry "$props"
# The tree's entry Legend, then the page's Font... button.
e2e_click $((X + 69)) $((Y + 137))
e2e_wait_settled
e2e_click $((X + 203)) $((Y + 241))
destroy_window "^Select Font$"
e2e_wait_settled
e2e_key Escape
e2e_wait_window_gone "^Document Properties$"
curvella_exit
rmdir "$CURVELLA_STORE"

# The end: the settings file of the run cannot be written.
e2e_start_program bash -c 'ulimit -f 4 && exec "$0"' "$CURVELLA_PROGRAM"
MAIN=$(e2e_wait_window "^Curvella - ")
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key alt+F4
destroy_window "^Error$"
e2e_wait_exit
