#!/usr/bin/env bash
# Keys leave the person's choices in place:
# - a file that is not a document, opened while the second of three graphs is chosen in the Graph List,
#   leaves that graph current: Del then removes it, not the first;
# - Graph Properties (Return in the Graph List) takes what is typed in its formula, after its text,
#   also when its last use left the focus on the page tabs;
# - Ctrl+Tab in the formula of Add Graph shows the other page with the focus on its first control:
#   Space ticks Interval, Shift+Tab and 0 make the maximum of X 0 (the field before the box in tab
#   order), and the graph is drawn left of the Y axis only.
# Arguments: the program, the document reader.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_DOCUMENT_INFO=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

document="$E2E_TMP/Three.cvg"
cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$document"
curvella_start_laid_out "$document"
curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
e2e_window_geometry "$MAIN"
main_x=$X main_y=$Y

# The Graph List is docked at the top left: a row of 18 pixels per graph below its caption, each with
# the graph's sample (a line in its colour) after the check box.
row_y() { echo $((main_y + 98 + 18 * $1)); }
rows_are() {
  local shot i colour
  shot=$(e2e_screenshot rows.png)
  i=0
  for colour in "$@"; do
    [ "$(e2e_pixel "$shot" $((main_x + 36)) "$(row_y $i)")" = "$colour" ] || return 1
    i=$((i + 1))
  done
}
blue="#0000FF"
red="#FF0000"
green="#008000"
e2e_wait_settled
rows_are "$blue" "$red" "$green" || e2e_fail "the Graph List does not show blue, red and green (see rows.png)"

# The second graph chosen, then a file that is not a document opened; Del removes the chosen graph.
e2e_log "a failed Open"
damaged="$E2E_TMP/Damaged.cvg"
printf 'Not a document of any kind\n' >"$damaged"
e2e_click $((main_x + 120)) "$(row_y 1)"
curvella_open_by_keys "$damaged"
e2e_wait_window "^Error$" >/dev/null
e2e_wait_settled
e2e_key Return
e2e_wait_window_gone "^Error$"
e2e_wait_settled
e2e_key Delete
e2e_wait_window "^Confirm$" >/dev/null
e2e_wait_settled
e2e_key y
e2e_wait_window_gone "^Confirm$"
e2e_wait_until "Del did not remove the chosen (red) graph (see rows.png)" rows_are "$blue" "$green"

# Graph Properties of the current graph (x^3) twice: "+2" typed the first time, the focus then left on
# the tabs (Shift+Tab past the kind's box), "0" typed the second time.
e2e_log "Graph Properties"
for typed in +2 0; do
  e2e_wait_settled
  e2e_key Return
  e2e_wait_window "^Graph Properties$" >/dev/null
  e2e_wait_settled
  e2e_type "$typed"
  [ "$typed" = 0 ] || e2e_key shift+Tab shift+Tab
  e2e_key Return
  e2e_wait_window_gone "^Graph Properties$"
done
e2e_wait_settled
e2e_key ctrl+s
expected="graphs 2
graph 0 Y(x)=x
graph 0 Y(x)=x^3+20
labels 0"
saved() {
  document_info "$document" >"$E2E_TMP/saved.txt"
  [ "$(cat "$E2E_TMP/saved.txt")" = "$expected" ]
}
e2e_wait_until "the saved document does not hold x and x^3+20 (see saved.txt)" saved

# Add Graph in a new document: x typed, Ctrl+Tab, Space, Shift+Tab, 0 and Return.
e2e_log "Ctrl+Tab in Add Graph"
e2e_wait_settled
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_menu_key alt+g
e2e_key Return
e2e_wait_window "^Add Graph$" >/dev/null
e2e_wait_settled
e2e_type x
e2e_key ctrl+Tab
e2e_wait_settled
e2e_key space shift+Tab
e2e_type 0
e2e_key Return
e2e_wait_window_gone "^Add Graph$"
# The pixels of the graph (neither black, white nor grey) in the left (0) or the right (1) half of the
# document's area right of the docked panels, less 20 pixels on either side of the Y axis in its middle.
graph_pixels() {
  local left=$((main_x + 240)) top=$((main_y + 100)) half=$(((WIDTH - 240) / 2 - 20)) height=$((HEIGHT - 130))
  convert "$1" -crop "${half}x${height}+$(($2 == 0 ? left : left + half + 40))+${top}" +repage \
    -colorspace HSL -channel G -separate -threshold 50% -format "%[fx:round(mean*w*h)]" info:
}
drawn_left_only() {
  local shot
  shot=$(e2e_screenshot interval.png)
  (($(graph_pixels "$shot" 0) > 50 && $(graph_pixels "$shot" 1) == 0))
}
e2e_window_geometry "$MAIN"
e2e_wait_until "the graph is not drawn left of the Y axis only (see interval.png)" drawn_left_only
e2e_key ctrl+F4
e2e_wait_window "^Confirm$" >/dev/null
e2e_key n
e2e_wait_window_gone "^Confirm$"
curvella_exit
