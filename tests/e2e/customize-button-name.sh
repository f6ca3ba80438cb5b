#!/usr/bin/env bash
# The name of a toolbar button typed into its customizing menu: with the Customize form open, a right
# click on Print opens the menu of that button, whose Name entry takes the keyboard once clicked. A
# name typed there and left with Esc closes the menu and changes nothing; a name typed and taken with
# Return is the button's, and the program stores it. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start
curvella_wait_maximized
e2e_wait_settled
main_x=$X
main_y=$Y
curvella_open_customize

# Opens the customizing menu of Print and clicks into its Name entry.
name_entry() {
  local menu
  e2e_opens_menu e2e_click $((main_x + 96)) $((main_y + 35)) 3
  menu=$(e2e_menu_windows | head -n 1)
  e2e_window_geometry "$menu"
  e2e_wait_settled
  e2e_click $((X + 90)) $((Y + 58))
  e2e_wait_settled
}

customize_open() {
  [ -n "$(xdotool search --onlyvisible --name '^Customize$' 2>/dev/null || true)" ]
}

name_entry
e2e_type "Other"
e2e_screenshot typed.png >/dev/null
e2e_key Escape
e2e_wait_menus_closed
customize_open || e2e_fail "Esc in the Name entry closed the Customize form"

name_entry
e2e_type "Printout"
e2e_key Return
e2e_wait_menus_closed
customize_open || e2e_fail "Return in the Name entry closed the Customize form"
e2e_wait_settled

e2e_activate "$CUSTOMIZE"
e2e_key Escape
e2e_wait_window_gone "^Customize$"
curvella_exit
grep -q "Printout" "$CURVELLA_STORE" || e2e_fail "the stored layout has no button named \"Printout\""
! grep -q "Other" "$CURVELLA_STORE" || e2e_fail "the name left with Esc was stored"
