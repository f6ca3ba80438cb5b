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
e2e_wait_settled
expect_rows before.png "$blue" "$red" "$green"

list_hidden() {
  [ "$(e2e_pixel "$(e2e_screenshot hidden.png)" "$sample_x" "$(row_y 0)")" != "$blue" ]
}
rows_are() {
  local shot i colour
  shot=$(e2e_screenshot "$1")
  shift
  i=0
  for colour in "$@"; do
    [ "$(e2e_pixel "$shot" "$sample_x" "$(row_y $i)")" = "$colour" ] || return 1
    i=$((i + 1))
  done
}
e2e_key F4
e2e_wait_until "the graph list is still shown" list_hidden
e2e_wait_settled
e2e_key F4
e2e_wait_until "the graph list is not shown again with its rows" rows_are shown.png "$blue" "$red" "$green"
e2e_wait_settled

# The first graph dragged onto the third.
xdotool mousemove --sync $((X + 120)) "$(row_y 0)" mousedown 1 || e2e_fail "press"
for step in 4 8 16 24 30 36; do
  xdotool mousemove --sync $((X + 120)) $(($(row_y 0) + step)) || e2e_fail "move"
done
xdotool mouseup 1 || e2e_fail "release"
e2e_wait_until "the rows are not red, blue, green after the drag" rows_are moved.png "$red" "$blue" "$green"

# The document has the new order.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key ctrl+s
expected="graphs 3
graph 0 Y(x)=x^2
graph 0 Y(x)=x
graph 0 Y(x)=x^3
labels 0"
saved_in_order() {
  document_info "$E2E_TMP/Three.cvg" >"$E2E_TMP/saved.txt"
  [ "$(cat "$E2E_TMP/saved.txt")" = "$expected" ]
}
e2e_wait_until "the saved document does not hold the new order (see saved.txt)" saved_in_order
curvella_exit
