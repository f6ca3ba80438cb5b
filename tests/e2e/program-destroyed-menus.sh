#!/usr/bin/env bash
# A menu whose window another program destroys (xdotool windowclose on the menu's window, which
# bypasses the window manager) comes back where it was, painted as before, and takes its keys: the File
# menu of the menu bar, the document's context menu and the window menu of a restored document. Once
# the menus are closed nothing of them is left on the screen, and the menu bar takes its keys: Alt+F
# opens File as before, and N in it opens a new document. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The place and size of a window on the screen: "x y width height".
geometry_of() {
  e2e_window_geometry "$1"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The fingerprint of a rectangle ("x y width height") of a picture of the screen.
area_sum() {
  local x y w h
  read -r x y w h <<<"$1"
  convert "$2" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# destroy_menu <name>: the menu opened last, its place and picture taken, has its window destroyed by
# another program; a menu window of the program comes back at that place, the only one shown, painted
# as before. Sets MENU_GEOMETRY to its place.
destroy_menu() {
  local name=$1 menu sum
  e2e_wait_settled
  menu=$(e2e_menu_windows | tail -n 1)
  MENU_GEOMETRY=$(geometry_of "$menu")
  sum=$(area_sum "$MENU_GEOMETRY" "$(e2e_screenshot "$name-before.png")")
  xdotool windowclose "$menu" || e2e_fail "xdotool windowclose $menu"
  back() {
    local shown
    shown=$(e2e_menu_windows)
    [ -n "$shown" ] && [ "$shown" != "$menu" ] && [ "$(wc -l <<<"$shown")" = 1 ] &&
      [ "$(geometry_of "$shown")" = "$MENU_GEOMETRY" ]
  }
  e2e_wait_until "the destroyed $name did not come back alone at $MENU_GEOMETRY (x y width height)" back
  e2e_wait_settled
  [ "$(area_sum "$MENU_GEOMETRY" "$(e2e_screenshot "$name-after.png")")" = "$sum" ] ||
    e2e_fail "the $name came back other than it was (see $name-before.png and $name-after.png)"
}

# Fails unless the rectangle shows in the picture what it showed in the picture before the menu.
expect_left_clear() {
  [ "$(area_sum "$1" "$(e2e_screenshot "$2")")" = "$(area_sum "$1" "$E2E_TMP/$3")" ] ||
    e2e_fail "the menu left its place other than before it opened (see $3 and $2)"
}

curvella_start_maximized
main_x=$X main_y=$Y
e2e_screenshot plain.png >/dev/null

# The File menu, dropped down from the menu bar by Alt+F.
e2e_menu_key alt+f
destroy_menu file-menu
file_geometry=$MENU_GEOMETRY
file_sum=$(area_sum "$file_geometry" "$E2E_TMP/file-menu-before.png")
# Esc closes it, a second Esc leaves the menu bar.
e2e_key Escape
e2e_wait_menus_closed
e2e_key Escape
e2e_wait_settled
expect_left_clear "$file_geometry" file-menu-closed.png plain.png
# Alt+F opens File again, as it showed the first time; N opens a new document.
e2e_menu_key alt+f
e2e_wait_settled
[ "$(area_sum "$file_geometry" "$(e2e_screenshot file-menu-again.png)")" = "$file_sum" ] ||
  e2e_fail "Alt+F opened File other than the first time (see file-menu-before.png and file-menu-again.png)"
e2e_key n
e2e_wait_menus_closed
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'
e2e_wait_settled
e2e_screenshot plain.png >/dev/null

# The document's context menu, by a right click in the plot; Esc closes it.
e2e_opens_menu e2e_click $((main_x + 700)) $((main_y + 400)) 3
destroy_menu context-menu
e2e_key Escape
e2e_wait_menus_closed
e2e_wait_settled
expect_left_clear "$MENU_GEOMETRY" context-menu-closed.png plain.png

# The window menu of the restored document (Alt+-, Return restores the maximised one); X in it
# maximises the document again.
e2e_opens_menu e2e_key alt+minus
e2e_key Return
curvella_wait_caption '^Curvella$'
e2e_wait_settled
e2e_opens_menu e2e_key alt+minus
destroy_menu window-menu
e2e_key x
e2e_wait_menus_closed
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'

# The menu bar takes its keys after all this: Alt+F opens File as the first time.
e2e_wait_settled
e2e_menu_key alt+f
e2e_wait_settled
[ "$(area_sum "$file_geometry" "$(e2e_screenshot file-menu-last.png)")" = "$file_sum" ] ||
  e2e_fail "Alt+F opened File other than the first time (see file-menu-before.png and file-menu-last.png)"
e2e_key Escape Escape
e2e_wait_menus_closed
curvella_exit
