#!/usr/bin/env bash
# The bar framework's demo form on a real X server: its menu bar, two toolbars and status bar show
# where they are docked, and a toolbar button's glyph and a menu caption are on the screen. Arguments:
# the demo program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bars-lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out" --style enhanced
wid=$(e2e_wait_window "^Curvella Bars Demo$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
bars_report "$out"

# The menu bar and the toolbars lie in the top dock, the status bar in the bottom one.
[ "$BAR_MainMenu_STYLE" = 2 ] || e2e_fail "the menu bar is not docked at the top"
[ "$BAR_Standard_STYLE" = 2 ] || e2e_fail "the Standard toolbar is not docked at the top"
[ "$BAR_Graph_STYLE" = 2 ] || e2e_fail "the Graph toolbar is not docked at the top"
[ "$BAR_Statusbar_STYLE" = 4 ] || e2e_fail "the status bar is not docked at the bottom"
[ "$BAR_MainMenu_Y" -lt "$BAR_Standard_Y" ] || e2e_fail "the toolbars are not below the menu bar"
[ "$BAR_Standard_Y" = "$BAR_Graph_Y" ] || e2e_fail "the two toolbars do not share a row"
[ "$BAR_Statusbar_Y" -gt "$BAR_Standard_Y" ] || e2e_fail "the status bar is not below the toolbars"
[ "$BAR_MainMenu_W" = "$WIDTH" ] || e2e_fail "the menu bar does not take the whole row ($BAR_MainMenu_W of $WIDTH)"

shot=$(e2e_screenshot window.png)
# The Save glyph: a blue disk with a white label, centred in its 23 x 22 button.
sx=$((ITEM_Save_X + (ITEM_Save_W - 16) / 2))
sy=$((ITEM_Save_Y + (ITEM_Save_H - 16) / 2))
e2e_expect_pixel "$shot" $((sx + 2)) $((sy + 12)) "#2850C8"
e2e_expect_pixel "$shot" $((sx + 7)) $((sy + 4)) "#FFFFFF"
# The Open glyph: a yellow folder.
ox=$((ITEM_Open_X + (ITEM_Open_W - 16) / 2))
oy=$((ITEM_Open_Y + (ITEM_Open_H - 16) / 2))
e2e_expect_pixel "$shot" $((ox + 7)) $((oy + 9)) "#F0C83C"
# Somewhere in the File caption there is black text; the menu bar's background is button face.
found=0
for dx in $(seq 2 $((ITEM_FileMenu_W - 2))); do
  for dy in $(seq 3 $((ITEM_FileMenu_H - 3))); do
    if [ "$(e2e_pixel "$shot" $((ITEM_FileMenu_X + dx)) $((ITEM_FileMenu_Y + dy)))" = "#000000" ]; then
      found=1
      break 2
    fi
  done
done
[ "$found" = 1 ] || e2e_fail "no caption text in the File menu's place"
e2e_expect_pixel "$shot" $((BAR_MainMenu_X + BAR_MainMenu_W - 3)) $((BAR_MainMenu_Y + BAR_MainMenu_H / 2)) "#F0F0F0"

e2e_key Escape
e2e_wait_exit
