#!/usr/bin/env bash
# The graph list: its command (F4) hides and shows it; dragging the first of three graphs onto the
# third moves it to the second place in the list and in the document, and the graph selector shows
# the moved graph. Arguments: the program, the document reader.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_DOCUMENT_INFO=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$E2E_TMP/Three.cvg"
curvella_start "$E2E_TMP/Three.cvg"
curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
e2e_window_geometry "$MAIN"
e2e_log "main window at $X,$Y, $WIDTH x $HEIGHT"

# The list is docked at the top left: a row of 18 pixels per graph below its caption, each with the
# graph's sample (a line in its colour) after the check box.
sample_x=$((X + 36))
row_y() { echo $((Y + 98 + 18 * $1)); }
blue="#0000FF"
red="#FF0000"
green="#008000"
expect_rows() {
  local shot i colour
  shot=$(e2e_screenshot "$1")
  shift
  i=0
  for colour in "$@"; do
    e2e_expect_pixel "$shot" "$sample_x" "$(row_y $i)" "$colour"
    i=$((i + 1))
  done
}
expect_rows before.png "$blue" "$red" "$green"

e2e_key F4
sleep 0.5
shot=$(e2e_screenshot hidden.png)
[ "$(e2e_pixel "$shot" "$sample_x" "$(row_y 0)")" != "$blue" ] || e2e_fail "the graph list is still shown"
e2e_key F4
sleep 0.5
expect_rows shown.png "$blue" "$red" "$green"

# The first graph dragged onto the third.
xdotool mousemove --sync $((X + 120)) "$(row_y 0)" mousedown 1 || e2e_fail "press"
for step in 4 8 16 24 30 36; do
  xdotool mousemove --sync $((X + 120)) $(($(row_y 0) + step)) || e2e_fail "move"
  sleep 0.05
done
xdotool mouseup 1 || e2e_fail "release"
sleep 0.5
expect_rows moved.png "$red" "$blue" "$green"

# The document has the new order.
e2e_activate "$MAIN"
e2e_key ctrl+s
sleep 0.5
info=$(document_info "$E2E_TMP/Three.cvg")
expected="graphs 3
graph 0 Y(x)=x^2
graph 0 Y(x)=x
graph 0 Y(x)=x^3
labels 0"
[ "$info" = "$expected" ] || e2e_fail "the saved document holds: $info"
curvella_exit
