#!/usr/bin/env bash
# Menus of the demo form as a person uses them: Alt+F opens the first menu below its item, the arrows
# and Enter run a command, Esc closes the menus, a right click opens the context menu at the pointer,
# and a hint appears over a toolbar button. Argument: the demo program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bars-lib.sh"
program=$1

# Waits until the output has a line matching the pattern (the demo writes it when a command runs).
wait_line() {
  local pattern=$1 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    grep -q "$pattern" "$out" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until no menu window is on the screen, then asks for one report, which must show none.
wait_menus_closed() {
  e2e_wait_menus_closed
  bars_report "$out"
  [ -z "$MENU_X" ]
}

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out" --style standard
wid=$(e2e_wait_window "^Curvella Bars Demo$")
e2e_activate "$wid"
bars_report "$out"
file_x=$ITEM_FileMenu_X
file_bottom=$((ITEM_FileMenu_Y + ITEM_FileMenu_H))

# Alt+F: the File menu opens below its item, its left edge at the item's.
count=$(bars_report_count "$out")
e2e_key alt+f
bars_wait_report "$out" "$count"
[ -n "$MENU_X" ] || e2e_fail "Alt+F opened no menu"
[ "$MENU_X" = "$file_x" ] || e2e_fail "the menu's left edge $MENU_X is not the item's $file_x"
[ "$MENU_Y" = "$file_bottom" ] || e2e_fail "the menu's top $MENU_Y is not below the item ($file_bottom)"
[ -n "${MITEM_Open_Y:-}" ] || e2e_fail "the File menu has no Open row"
shot=$(e2e_screenshot file-menu.png)
# The first row is selected: the highlight colour in its text part.
e2e_expect_pixel "$shot" $((MITEM_New_X + MITEM_New_W - 4)) $((MITEM_New_Y + MITEM_New_H / 2)) "#0078D7"
# Down and Enter run the second command; the menu closes.
e2e_key Down Return
wait_line '^run Open$' || e2e_fail "Down and Enter did not run Open: $(grep '^run' "$out" || true)"
wait_menus_closed || e2e_fail "the menu stayed open after its command"

# Esc closes the menu, and a second Esc leaves the menu bar.
count=$(bars_report_count "$out")
e2e_key alt+f
bars_wait_report "$out" "$count"
[ -n "$MENU_X" ] || e2e_fail "Alt+F opened no menu the second time"
e2e_key Escape Escape
wait_menus_closed || e2e_fail "Esc left the menu open"
[ "$(grep -c '^run ' "$out")" = 1 ] || e2e_fail "commands ran that nobody chose: $(grep '^run' "$out")"

# A right click on the form's client area opens its context menu at the pointer.
px=$((BAR_Standard_X + 300))
py=$((BAR_Statusbar_Y - 60))
count=$(bars_report_count "$out")
e2e_click "$px" "$py" 3
bars_wait_report "$out" "$count"
grep -q '^popup$' "$out" || e2e_fail "the right click opened no context menu"
[ "$MENU_X" = "$px" ] && [ "$MENU_Y" = "$py" ] || e2e_fail "the context menu is at $MENU_X,$MENU_Y, not at $px,$py"
[ -n "${MITEM_Paste_Y:-}" ] || e2e_fail "the context menu has no Paste row"
e2e_click $((MITEM_Paste_X + 20)) $((MITEM_Paste_Y + MITEM_Paste_H / 2))
wait_line '^run Paste$' || e2e_fail "a click in the context menu did not run Paste"

# Resting on a toolbar button shows its hint with its shortcut below the pointer, in the hint colour.
xdotool mousemove --sync $((ITEM_Save_X + ITEM_Save_W / 2)) $((ITEM_Save_Y + ITEM_Save_H / 2))
hint_shown() {
  [ -n "$(e2e_menu_windows)" ]
}
e2e_wait_until "no hint appeared over the Save button" hint_shown
bars_report "$out"
[ -n "$HINT_X" ] || e2e_fail "no hint appeared over the Save button"
[ "$HINT_TEXT" = "Save (Ctrl+S)" ] || e2e_fail "the hint says '$HINT_TEXT'"
shot=$(e2e_screenshot hint.png)
e2e_expect_pixel "$shot" $((HINT_X + HINT_W - 3)) $((HINT_Y + HINT_H / 2)) "#FFFFE1"

e2e_key Escape
e2e_wait_exit
