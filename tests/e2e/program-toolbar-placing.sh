#!/usr/bin/env bash
# The Graph toolbar dragged with the mouse. Dragged off its row towards the right edge of the screen
# it floats inside the screen's work area. Dragged by its title bar onto the left dock it stands
# upright, and its combo boxes, buttons on an upright bar, show their captions whole, turned to run
# down the bar: nearly every row of the bar along the combo boxes holds some of their text.
# Argument: the program.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_maximized
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
screen_w=$(xwininfo -root | sed -n 's/^ *Width: *//p')
screen_h=$(xwininfo -root | sed -n 's/^ *Height: *//p')

# The Graph toolbar's grab bar: the left end of the second bar row.
curvella_drag_resting $((main_x + 3)) $((main_y + 61)) $((main_x + main_w - 150)) $((main_y + 300))
bar=$(e2e_wait_window '^Graph$')
e2e_window_geometry "$bar"
((X >= 0 && Y >= 0 && X + WIDTH <= screen_w && Y + HEIGHT <= screen_h)) ||
  e2e_fail "the floating Graph toolbar lies at $X,$Y ($WIDTH x $HEIGHT), outside the screen ($screen_w x $screen_h)"

# Onto the left dock, which stands right of the docked panels (240 pixels wide).
curvella_drag_resting $((X + 40)) $((Y + 8)) $((main_x + 238)) $((main_y + 300))
e2e_wait_window_gone '^Graph$'
shot=$(e2e_screenshot upright.png)
# The bar's column, right of the panels, from below the top bars to above the status bar: the rows that
# hold anything but the face, the dock's grey and white. The six combo captions ("Graph List", "Line
# Width" ... "Graph Color") run some 330 pixels down the bar together, the glyph buttons some 200
# more; one clipped letter of each caption would cover about 60 rows.
rows=$(convert "$shot" -crop "22x$((main_h - 120))+$((main_x + 238))+$((main_y + 75))" +repage txt:- |
  awk 'NR > 1 && $3 != "#F0F0F0" && $3 != "#A0A0A0" && $3 != "#FFFFFF" { split($1, p, /[,:]/); print p[2] }' |
  sort -un | wc -l)
((rows >= 300)) || e2e_fail "only $rows rows of the upright Graph toolbar show anything (see upright.png)"
