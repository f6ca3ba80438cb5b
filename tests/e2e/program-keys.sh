#!/usr/bin/env bash
# Menus and controls by keys in the program: the underlined letter of a menu's first (highlighted)
# entry runs it; in the graph list Space ticks or unticks the selected entry's box and Shift+F10 and
# the context-menu key open the entry's menu below it; in Page Setup the control reached by Tab shows
# the focus frame and an arrow in the orientation group chooses the button it moves to.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$E2E_TMP/Three.cvg"
curvella_start "$E2E_TMP/Three.cvg"
curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
e2e_window_geometry "$MAIN"
main_x=$X main_y=$Y
e2e_wait_settled

# Alt+G opens the Graphs menu with Add Graph highlighted; its letter A opens its dialog.
e2e_menu_key alt+g
e2e_key a
dialog=$(e2e_wait_window "^Add Graph$")
e2e_wait_menus_closed
e2e_activate "$dialog"
e2e_key Escape
e2e_wait_window_gone "^Add Graph$"
e2e_wait_settled

# The graph list docked at the top left: a row of 18 pixels per graph, the box at its left.
row_y() { echo $((main_y + 98 + 18 * $1)); }
box_sum() {
  convert "$1" -crop "12x12+$((main_x + 4))+$(($(row_y "$2") - 6))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
blue="#0000FF"
e2e_activate "$MAIN"
e2e_click $((main_x + 120)) "$(row_y 0)"
e2e_wait_settled
shot=$(e2e_screenshot ticked.png)
ticked=$(box_sum "$shot" 0)
(($(curvella_plot_count "$shot" "$blue") > 50)) || e2e_fail "the first graph (blue) is not drawn at the start"
e2e_key space
unticked() {
  shot=$(e2e_screenshot unticked.png)
  [ "$(box_sum "$shot" 0)" != "$ticked" ] && (($(curvella_plot_count "$shot" "$blue") == 0))
}
e2e_wait_until "Space left the first entry's box ticked and its graph drawn (see unticked.png)" unticked
e2e_wait_settled

# Shift+F10 and the context-menu key: the entry's menu (Delete Graph, Properties) below the entry.
menu_below_first_row() {
  local wid info top left
  wid=$(e2e_menu_windows | head -n 1)
  info=$(xwininfo -id "$wid")
  top=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  left=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  ((top >= $(row_y 0) + 4 && top <= $(row_y 1) + 4)) || e2e_fail "the menu's top is at $top, not below the first entry"
  ((left > main_x && left < main_x + 230)) || e2e_fail "the menu's left is at $left, not in the graph list"
}
for key in shift+F10 Menu; do
  e2e_menu_key "$key"
  menu_below_first_row
  e2e_key Escape
  e2e_wait_menus_closed
  e2e_wait_settled
done

# Page Setup: Alt+S reaches the paper size, Tab the checked orientation button.
e2e_activate "$MAIN"
e2e_menu_key alt+f
e2e_key g
dialog=$(e2e_wait_window "^Page Setup$")
e2e_activate "$dialog"
e2e_wait_settled
e2e_window_geometry "$dialog"
# The orientation buttons: the round indicator at their left, the caption after it.
indicator_sum() {
  convert "$1" -crop "14x14+$((X + 224))+$((Y + $2))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
caption_sum() {
  convert "$1" -crop "100x19+$((X + 240))+$((Y + 85))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
portrait_top=87
landscape_top=107
e2e_key alt+s
e2e_wait_settled
shot=$(e2e_screenshot page-setup.png)
checked=$(indicator_sum "$shot" $portrait_top)
unchecked=$(indicator_sum "$shot" $landscape_top)
[ "$checked" != "$unchecked" ] || e2e_fail "the two orientation buttons look alike (see page-setup.png)"
plain=$(caption_sum "$shot")
e2e_key Tab
framed() {
  shot=$(e2e_screenshot portrait-focused.png)
  [ "$(caption_sum "$shot")" != "$plain" ]
}
e2e_wait_until "Portrait, reached by Tab, shows no focus frame (see portrait-focused.png)" framed
# A checked button with the focus (its indicator is framed too).
focused=$(indicator_sum "$shot" $portrait_top)
e2e_key Down
landscape_chosen() {
  shot=$(e2e_screenshot landscape.png)
  [ "$(indicator_sum "$shot" $landscape_top)" = "$focused" ] &&
    [ "$(indicator_sum "$shot" $portrait_top)" = "$unchecked" ]
}
e2e_wait_until "Down did not choose Landscape (see landscape.png)" landscape_chosen
e2e_key Escape
e2e_wait_window_gone "^Page Setup$"
# The graph hidden by Space is saved, so that the program ends without asking.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key ctrl+s
curvella_exit
