#!/usr/bin/env bash
# The keys of a toolbar button's customizing menu: with the Customize form open on its Commands page,
# a command chosen in its list, a right click on Print opens the menu of that button. Down highlights
# the menu's first entry, and the letter T runs "Text Only (Always)": Print shows its name. Opened
# again, the menu closes with Esc. The Commands list keeps its choice throughout and the Customize form
# stays open; the next Esc closes it. Argument: the program.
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
form_area="${WIDTH}x${HEIGHT}+$X+$Y"
# The Commands page, and its first command (New) chosen with a click.
e2e_click $((X + 121)) $((Y + 22))
e2e_wait_settled
e2e_click $((X + 203)) $((Y + 72))
e2e_wait_settled

# The pixels that differ between two screenshots within a rectangle ("WxH+X+Y").
area_diff() {
  convert "$1" -crop "$3" +repage "$E2E_TMP/a.png"
  convert "$2" -crop "$3" +repage "$E2E_TMP/b.png"
  compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" null: 2>&1 || true
}
# Opens the customizing menu of Print; sets menu_area to the rectangle of the menu.
print_menu() {
  local menu
  e2e_opens_menu e2e_click $((main_x + 96)) $((main_y + 35)) 3
  menu=$(e2e_menu_windows | head -n 1)
  e2e_window_geometry "$menu"
  menu_area="${WIDTH}x${HEIGHT}+$X+$Y"
  e2e_wait_settled
}
# Takes a picture; fails when the Customize form looks otherwise than in the picture "opened".
form_unchanged_after() {
  local now
  now=$(e2e_screenshot "$1.png")
  [ "$(area_diff "$opened" "$now" "$form_area")" = 0 ] || e2e_fail "$2 changed the Customize form (see $1.png)"
}

print_menu
opened=$(e2e_screenshot opened.png)
e2e_key Down
e2e_wait_settled
form_unchanged_after down Down
[ "$(area_diff "$opened" "$E2E_TMP/down.png" "$menu_area")" != 0 ] || e2e_fail "Down highlighted nothing in the menu"
# "&Text Only (Always)": Print shows its name beside its picture.
e2e_key t
e2e_wait_menus_closed
e2e_wait_settled
form_unchanged_after text-only "The letter T"
[ "$(area_diff "$opened" "$E2E_TMP/text-only.png" "60x20+$((main_x + 88))+$((main_y + 26))")" != 0 ] ||
  e2e_fail "Print shows no name after the letter T (see text-only.png)"

print_menu
e2e_key Escape
e2e_wait_menus_closed
e2e_wait_settled
form_unchanged_after escape Esc
[ -n "$(xdotool search --onlyvisible --name '^Customize$' 2>/dev/null || true)" ] ||
  e2e_fail "Esc closed the Customize form"

# The right clicks on the main window, which the Customize form disabled, leave the keys to the form.
e2e_key Escape
e2e_wait_window_gone "^Customize$"
curvella_exit
