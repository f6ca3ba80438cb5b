#!/usr/bin/env bash
# The toolbars' rows come back after the end and a new start as they were left: the Calculus toolbar
# dragged onto the Graph toolbar's row, the Standard toolbar dragged off its row to float and docked
# again by a double click on its caption, into that row, where it no longer fits whole and shows its
# end mark. One row of toolbars stays, its bars in their places, where the new start split it in two
# (Standard alone, then Graph and Calculus).
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

start() {
  curvella_start_maximized
  main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
}

# The fingerprint of the menu bar and one row of toolbars below it (22 and 26 pixels high) in the
# picture.
bars_sum() {
  convert "$1" -crop "${main_w}x48+${main_x}+${main_y}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# The top of the close cross in the Graph List's caption strip, the first panel docked at the left:
# the first black pixel of its column below the menu bar and a row of toolbars, counted from the top
# of the main window's client area. 80 below two rows of toolbars, 54 below one.
cross_top() {
  convert "$1" -crop "1x100+$((main_x + 222))+$((main_y + 48))" +repage txt:- |
    awk -F'[,:]' 'NR > 1 && / #000000/ { print $2 + 48; exit }'
}

start
[ "$(cross_top "$(e2e_screenshot default.png)")" = 80 ] ||
  e2e_fail "the panels do not stand below two rows of toolbars at the start (see default.png)"
# The Calculus toolbar's grab bar, right of the Standard toolbar on the first row of toolbars, onto
# the Graph toolbar's row.
curvella_drag_resting $((main_x + 557)) $((main_y + 34)) $((main_x + 900)) $((main_y + 60))
# The Standard toolbar by its grab bar, off the row that is now its own, and back by a double click on
# its caption.
curvella_drag_resting $((main_x + 3)) $((main_y + 34)) $((main_x + 400)) $((main_y + 400))
e2e_window_geometry "$(e2e_wait_window '^Standard$')"
e2e_double_click $((X + 40)) $((Y + 10))
e2e_wait_window_gone '^Standard$'
e2e_wait_settled
left=$(e2e_screenshot left.png)
[ "$(cross_top "$left")" = 54 ] ||
  e2e_fail "the three toolbars do not share one row (see left.png)"
curvella_exit

start
restarted=$(e2e_screenshot restarted.png)
[ "$(cross_top "$restarted")" = 54 ] ||
  e2e_fail "the toolbars' row is split after the new start (see restarted.png)"
[ "$(bars_sum "$restarted")" = "$(bars_sum "$left")" ] ||
  e2e_fail "the toolbars are not where they were left (see left.png and restarted.png)"
curvella_exit
