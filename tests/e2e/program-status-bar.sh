#!/usr/bin/env bash
# The status bar follows the mouse: over the plot of the document window its second panel shows the
# cursor's coordinates, and they go when the mouse leaves the document for the menu bar.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_wait_maximized

# The dark pixels of text in the second panel of the status bar (right of the 96 pixels of the first).
coordinate_pixels() {
  convert "$shot" -crop "150x14+$((X + 100))+$((Y + HEIGHT - 19))" +repage -alpha set -channel RGBA \
    -fill "#00000000" -fuzz 30% +opaque "#000000FF" sparse-color:- | tr ' ' '\n' | grep -c , || true
}

# Moves the mouse to a point (and a pixel on, as a hand would) and waits until the second panel shows
# text ("text") or none ("empty").
expect_panel_after_move() {
  local x=$1 y=$2 wanted=$3 deadline count=0
  xdotool mousemove --sync "$x" "$y" mousemove --sync "$((x + 1))" "$((y + 1))" || e2e_fail "mouse move to $x,$y"
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    shot=$(e2e_screenshot status.png)
    count=$(coordinate_pixels)
    if [ "$wanted" = text ] && ((count >= 20)); then return 0; fi
    if [ "$wanted" = empty ] && ((count == 0)); then return 0; fi
    sleep 0.2
  done
  e2e_fail "after moving the mouse to $x,$y the second status panel has $count dark pixels, expected $wanted"
}

# The middle of the document area, right of the docked windows.
expect_panel_after_move $((X + 240 + (WIDTH - 240) / 2)) $((Y + HEIGHT / 2)) text
expect_panel_after_move $((X + 400)) $((Y + 10)) empty
expect_panel_after_move $((X + 240 + (WIDTH - 240) / 3)) $((Y + HEIGHT / 3)) text
curvella_exit
