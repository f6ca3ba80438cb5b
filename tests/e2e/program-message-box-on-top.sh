#!/usr/bin/env bash
# A message box and a modal dialog stand above the floating panels and the stay-on-top Function
# Calculator and take the keys: the Calculator panel dragged off its dock floats over the middle of the
# screen, the Function Calculator opens there too, and a damaged document opened with File > Open raises
# "Incorrect format of the file" in the middle of the screen. The box lies over both windows, and the
# border of its client area shows only the box's own colour; Enter, pressed once, closes it. The
# Customize dialog, which disables the main window without a loop of its own, stands above them the same
# way and Esc closes it. Argument: the program.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

printf 'This text is not a document of any kind.\n' >"$E2E_TMP/damaged.cvg"
curvella_start_maximized
main_x=$X
main_y=$Y

# The Calculator panel's caption strip, 440 pixels down the left panel, dragged to the middle.
xdotool mousemove --sync $((main_x + 60)) $((main_y + 440)) mousedown 1 || e2e_fail "press on the caption"
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((main_x + 60 + 70 * step)) $((main_y + 440 - 20 * step)) || e2e_fail "drag"
done
xdotool mouseup 1 || e2e_fail "release"
panel=$(e2e_wait_window '^Calculator$')
e2e_wait_settled

e2e_activate "$MAIN"
e2e_menu_key alt+c
e2e_key f
calculator=$(e2e_wait_window '^Function Calculator$')
e2e_wait_settled

dialog=$(e2e_open_dialog "$MAIN" "^Open" ctrl+o)
e2e_type "$E2E_TMP/damaged.cvg"
e2e_key Return
box=$(e2e_wait_window '^Error$')
e2e_wait_settled

# The window (named for the messages) overlaps both windows (else this test could not fail), the
# outline 3 pixels inside its client area has the colour of its top left corner there, and the window
# manager's order agrees: it is above both.
expect_above() {
  local above=$1 name=$2 bx by bw bh shot covered stacking window
  e2e_window_geometry "$above"
  bx=$X by=$Y bw=$WIDTH bh=$HEIGHT
  for window in "$panel" "$calculator"; do
    e2e_window_geometry "$window"
    ((X < bx + bw && bx < X + WIDTH && Y < by + bh && by < Y + HEIGHT)) ||
      e2e_fail "window $(xdotool getwindowname "$window") at $X,$Y ($WIDTH x $HEIGHT) does not overlap the $name"
  done
  shot=$(e2e_screenshot "$name.png")
  convert "$shot" -crop "${bw}x${bh}+${bx}+${by}" +repage -depth 8 txt:- | tail -n +2 >"$E2E_TMP/$name.txt"
  covered=$(awk -F'[ ,:]+' -v w="$bw" -v h="$bh" '
    ($1 == 3 || $1 == w - 4) && $2 >= 3 && $2 <= h - 4 || ($2 == 3 || $2 == h - 4) && $1 >= 3 && $1 <= w - 4 {
      colour = $0; sub(/.*#/, "#", colour); sub(/ .*/, "", colour)
      if (background == "") background = colour
      if (colour != background) { print $1 "," $2 " is " colour ", not " background; exit }
    }' "$E2E_TMP/$name.txt")
  [ -z "$covered" ] || e2e_fail "another window covers the $name: pixel $covered of its client area (see $name.png)"
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n')
  order() { grep -nx "$(printf '0x%x' "$1")" <<<"$stacking" | cut -d: -f1; }
  (($(order "$above") > $(order "$panel") && $(order "$above") > $(order "$calculator"))) ||
    e2e_fail "the $name is not above both windows in the window manager's order"
}
expect_above "$box" box

# The box has the keyboard focus of its own: nothing activates it.
e2e_key Return
e2e_wait_window_gone '^Error$'
e2e_wait_settled
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'

# View > Toolbars > Customize...
e2e_activate "$MAIN"
e2e_menu_key alt+v
e2e_menu_key t
e2e_key c
customize=$(e2e_wait_window '^Customize$')
e2e_wait_settled
expect_above "$customize" customize
e2e_key Escape
e2e_wait_window_gone '^Customize$'
curvella_exit
