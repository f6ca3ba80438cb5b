#!/usr/bin/env bash
# Every calculus tool opens from its command in the Calculus menu on a document with one graph and
# closes again: the dialogs with Esc, the two calculators by their command again; regression says
# that the document has no table graph. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start "$CURVELLA_DOCUMENTS/OneGraph.cvg"
curvella_wait_caption '^Curvella - \[OneGraph\.cvg\]$'
e2e_window_geometry "$MAIN"
main_x=$X
main_y=$Y

# Runs the Calculus menu's command with the accelerator, waits for the window and closes it.
tool() {
  local key=$1 title=$2 close=${3:-Escape} window
  e2e_wait_settled
  e2e_activate "$MAIN"
  e2e_menu_key alt+c
  e2e_key "$key"
  window=$(e2e_wait_window "$title")
  e2e_activate "$window"
  e2e_screenshot "tool-$key.png" >/dev/null
  e2e_key "$close"
  e2e_wait_window_gone "$title"
}
tool v '^Value Table$'
tool a '^Analyze Function$'
tool s '^Intersections$'
tool d '^Derivative$'
tool t '^Tangent or Normal$'
tool i '^Definite Integral$'
tool r '^Error$' Return

# The function calculator stays beside the documents until its command hides it again.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_menu_key alt+c
e2e_key f
e2e_wait_window '^Function Calculator$' >/dev/null
e2e_wait_settled
e2e_activate "$MAIN"
e2e_menu_key alt+c
e2e_key f
e2e_wait_window_gone '^Function Calculator$'

# The box calculator is docked at the left below the graph list: its caption strip goes and comes.
caption_x=$((main_x + 100))
caption_y=$((main_y + 439))
calculator_shown() {
  local shot
  shot=$(e2e_screenshot "$1")
  [ "$(e2e_pixel "$shot" "$caption_x" "$caption_y")" != "#FFFFFF" ]
}
calculator_hidden() {
  ! calculator_shown "$1"
}
e2e_wait_settled
calculator_shown box-before.png || e2e_fail "the box calculator is not shown at the start"
# "Calculator" is the first entry: the menu opened from the keyboard highlights it, Enter runs it.
e2e_activate "$MAIN"
e2e_menu_key alt+c
e2e_key Return
e2e_wait_until "the box calculator is still shown" calculator_hidden box-hidden.png
e2e_wait_settled
e2e_activate "$MAIN"
e2e_menu_key alt+c
e2e_key Return
e2e_wait_until "the box calculator did not come back" calculator_shown box-again.png
curvella_exit
