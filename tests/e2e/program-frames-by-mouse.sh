#!/usr/bin/env bash
# The mouse on the frames of the program's windows, on a real X server. With the main window not
# maximised, a drag of the status bar's size grip sizes the main window from its bottom right corner,
# narrower and lower, then wider and higher (the pointer off the window). A document's Move of its
# window menu follows the mouse; after Size the first move of the mouse takes the pointer to the edge it
# moves towards, that edge then follows the pointer and a click keeps it. A right click on the document's
# caption opens its window menu: X maximises it.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled

# The main window not maximised: double clicks on its title bar (the window manager's) maximise it, if
# the window manager does not show it maximised, and restore it, so that the program follows a change
# of its state either way.
maximized() {
  xprop -id "$MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED
}
not_maximized() {
  ! maximized
}
e2e_window_geometry "$MAIN"
if not_maximized; then
  e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
  e2e_wait_until "the main window is not maximised after a double click on its title bar" maximized
  e2e_wait_settled
  e2e_window_geometry "$MAIN"
fi
e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
e2e_wait_until "the main window stays maximised after a double click on its title bar" not_maximized
# The grip: its lines in the shadow colour at the bottom right corner of the window.
grip_shows() {
  local shot count
  e2e_window_geometry "$MAIN"
  shot=$(e2e_screenshot grip.png)
  count=$(convert "$shot" -crop "16x16+$((X + WIDTH - 16))+$((Y + HEIGHT - 16))" +repage txt:- |
    grep -c '#A0A0A0' || true)
  ((count >= 30))
}
e2e_wait_until "the status bar shows no size grip" grip_shows

# drag_grip <from the corner x> <from the corner y> <dx> <dy>: a drag of the grip from that point; the
# window's size changes by as much, its top left corner stays.
size_is() {
  e2e_window_geometry "$MAIN"
  [ "$X $Y $WIDTH $HEIGHT" = "$1" ]
}
drag_grip() {
  local left top width height expected
  e2e_wait_settled
  e2e_window_geometry "$MAIN"
  left=$X top=$Y width=$WIDTH height=$HEIGHT
  expected="$left $top $((width + $3)) $((height + $4))"
  e2e_drag $((left + width - $1)) $((top + height - $2)) $((left + width - $1 + $3)) $((top + height - $2 + $4))
  e2e_wait_until "after a drag of the grip by $3,$4 the main window is not $expected but $X $Y $WIDTH $HEIGHT" \
    size_is "$expected"
}
drag_grip 4 4 -120 -80
drag_grip 9 7 60 40

# The document restored (Alt+-, Enter): it has a caption of its own.
e2e_wait_settled
e2e_opens_menu e2e_key alt+minus
e2e_key Return
curvella_wait_caption '^Curvella$'

pointer() {
  xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p'
}
pointer_is() {
  [ "$(pointer)" = "$1" ]
}
pointer_is_not() {
  [ "$(pointer)" != "$1" ]
}
# window_menu_point <letter>: the point where Move (m, the caption's middle) or Size (s, the window's
# middle) of the document's window menu puts the pointer, as POINT; the loop stays on. The pointer
# waits on the status bar before, away from both.
window_menu_point() {
  local away
  e2e_wait_settled
  e2e_window_geometry "$MAIN"
  away="$((X + WIDTH / 2)) $((Y + HEIGHT - 8))"
  xdotool mousemove --sync $away
  e2e_opens_menu e2e_key alt+minus
  e2e_key "$1"
  e2e_wait_until "the pointer did not leave $away after $1 of the window menu" pointer_is_not "$away"
  POINT=$(pointer)
}
# shifted <point> <dx> <dy>: the point moved by as much.
shifted() {
  local x y
  read -r x y <<<"$1"
  echo "$((x + $2)) $((y + $3))"
}
# expect_point <letter> <point> <what>: window_menu_point puts the pointer at the point.
expect_point() {
  window_menu_point "$1"
  [ "$POINT" = "$2" ] || e2e_fail "$3 is at $POINT, not at $2"
}
# The place of the document's caption, and the document's middle, as the window menu shows them; Esc
# leaves the document where it is.
window_menu_point m
caption=$POINT
e2e_key Escape
window_menu_point s
middle=$POINT
e2e_key Escape

# Move: the document follows the mouse; Return keeps it where it is.
expect_point m "$caption" "the caption's middle, where Move puts the pointer,"
xdotool mousemove --sync $(shifted "$caption" 60 40)
e2e_key Return
caption=$(shifted "$caption" 60 40)
middle=$(shifted "$middle" 60 40)
expect_point m "$caption" "after a move by 60,40 the caption's middle"
e2e_key Escape

# Size: a move to the right takes the pointer to the document's right edge, which then follows it; a
# click keeps the size. The document is 40 pixels wider: its middle is 20 pixels further right.
expect_point s "$middle" "the document's middle, where Size puts the pointer,"
read -r mx my <<<"$middle"
xdotool mousemove --sync $((mx + 30)) "$my"
pointer_on_the_right_edge() {
  local x y
  read -r x y <<<"$(pointer)"
  ((x > mx + 30 && y == my))
}
e2e_wait_until "the pointer did not go to the document's right edge after a move right" pointer_on_the_right_edge
read -r ex ey <<<"$(pointer)"
xdotool mousemove --sync $((ex + 40)) "$ey"
e2e_click $((ex + 40)) "$ey"
caption=$(shifted "$caption" 20 0)
middle=$(shifted "$middle" 20 0)
expect_point s "$middle" "after sizing the right edge by 40 the document's middle"
e2e_key Escape

# A right click on the caption: the document's window menu, whose X maximises it.
e2e_wait_settled
e2e_opens_menu e2e_click $caption 3
e2e_key x
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'

curvella_exit
