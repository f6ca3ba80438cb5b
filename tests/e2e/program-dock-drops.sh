#!/usr/bin/env bash
# The program's panels moved with the mouse, and what it stores of them at its end. The Calculator
# dropped onto the Graph List's caption makes a tab group; the Graph List's tab dragged to the top of
# the dock takes it out of the group, above the Calculator. Tabs again: the Graph List's tab dragged
# out near the top of the screen floats it with its title bar on the screen under the pointer; dragged
# by that title bar to the right edge it docks in the empty right dock panel. The Calculator floated,
# narrowed by its frame to its smallest, stretched tall and dropped at the bottom edge leaves the
# documents and the Graph List their room, also while the window is made lower and higher again.
# Arguments: the program, the shell probe.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
PROBE=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# A drag with the left button (e2e_drag) in steps.
drag() {
  e2e_drag "$1" "$2" "$3" "$4" 12
  e2e_wait_settled
}

# What the program stored: "site <name> <tree>" lines, after its end.
expect_workspace() {
  local expected=$1 stored
  stored=$("$PROBE" workspace | sort | tr '\n' ';') || e2e_fail "no stored workspace"
  [ "$stored" = "$expected" ] || e2e_fail "the stored layout is \"$stored\", expected \"$expected\""
}

# The places of the default layout: the Graph List's caption strip at the top of the left dock panel,
# the Calculator's below it; with both in a tab group, the tabs along the panel's bottom, the Graph
# List's second.
layout_places() {
  local rows
  main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
  rows=($(curvella_left_captions "$(e2e_screenshot layout.png)"))
  ((${#rows[@]} == 2)) || e2e_fail "no two panels docked at the left (see layout.png)"
  list_caption="$((main_x + 60)) $((main_y + rows[0]))"
  calc_caption="$((main_x + 60)) $((main_y + rows[1]))"
  list_tab="$((main_x + 98)) $((main_y + main_h - 34))"
}

# Starts the program with the document given, else with a new one.
start() {
  local name=Untitled1.cvg
  [ $# -eq 0 ] || name=$(basename "$1")
  curvella_start "$@"
  curvella_wait_caption "^Curvella - \[${name//./\\.}\]\$"
  curvella_wait_maximized
  e2e_wait_settled
  layout_places
}

start
drag $calc_caption $list_caption
drag $list_tab $((main_x + 98)) $((main_y + 94))
[ -z "$(xdotool search --onlyvisible --name '^(Graph List|Calculator)$' 2>/dev/null)" ] ||
  e2e_fail "a panel floats after the drop beside the tab group"
curvella_exit
expect_workspace "site LeftDockPanel V[GraphListForm BoxCalcForm];"

# The next run starts from the default layout again.
rm -f "$CURVELLA_STORE"
start
drag $calc_caption $list_caption
drag $list_tab $((main_x + 640)) $((main_y + 30))
panel=$(e2e_wait_window '^Graph List$')
e2e_window_geometry "$panel"
((Y >= 0 && Y <= main_y + 30 && main_y + 30 < Y + 24)) ||
  e2e_fail "the Graph List floats at $X,$Y ($WIDTH x $HEIGHT), not held by its title bar at y $((main_y + 30))"
drag $((X + 30)) $((Y + 8)) $((main_x + main_w - 3)) $((main_y + 400))
e2e_wait_window_gone '^Graph List$'
curvella_exit
expect_workspace "site LeftDockPanel V[BoxCalcForm];site RightDockPanel V[GraphListForm];"

# A panel floated tall, higher than the room between the bars and the status bar, and dropped at the
# bottom edge of the window: the empty dock panel there takes at most half of that room. The plot
# keeps its height, the Graph List left alone at the left shows its graphs; the window made lower and
# higher again leaves the dock its size, and the dock's splitter along its top edge moves it.
# The window is a normal one that fills the screen, so that its frame can size it.
rm -f "$CURVELLA_STORE"
cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$E2E_TMP/graphs.cvg"
start "$E2E_TMP/graphs.cvg"
curvella_restore_filling_screen
layout_places
drag $calc_caption $((main_x + 640)) $((main_y + 60))
panel=$(e2e_wait_window '^Calculator$')
e2e_window_geometry "$panel"
# Its right edge dragged past its left one, the floating panel stops at its caption with the close
# box and a strip of its content.
left=$X
drag $((X + WIDTH - 1)) $((Y + 60)) $((X - 100)) $((Y + 60))
e2e_window_geometry "$panel"
((X == left && WIDTH >= 100)) ||
  e2e_fail "the Calculator's right edge dragged past its left one leaves it at $X, $WIDTH pixels wide"
drag $((X + WIDTH / 2)) $((Y + HEIGHT - 2)) $((X + WIDTH / 2)) $((Y + 637))
e2e_window_geometry "$panel"
((HEIGHT >= 639)) || e2e_fail "the floating Calculator is $HEIGHT pixels high, not stretched to 639"
drag $((X + 30)) $((Y + 8)) $((main_x + 640)) $((main_y + main_h - 25))
e2e_wait_window_gone '^Calculator$'

# Below the bars: the top of the documents and of the dock panel at the left.
below_bars=$((main_y + 80))
# The row of the dock's splitter (the first row of its colour down the middle of the window, below
# the bars) in a picture of the screen.
splitter_row() {
  convert "$1" -crop "1x$((main_y + main_h - below_bars))+$((main_x + 640))+$below_bars" +repage txt:- |
    awk -v top=$below_bars 'NR > 1 && !found && $3 == "#F0F0F0" { found = 1; split($1, p, "[,:]"); print top + p[2] }'
}
# The blue pixels (the graph y=x, its sample in the Graph List) in a part of a picture: their count,
# and the height of the rectangle around them.
blue_count() {
  convert "$1" -crop "$2" +repage -fill white +opaque "#0000FF" -fill black -opaque "#0000FF" \
    -format '%[fx:round((1-mean)*w*h)]' info:
}
blue_height() {
  convert "$1" -crop "$2" +repage -fill white +opaque "#0000FF" -trim -format '%h' info:
}
shot=$(e2e_screenshot tall-docked.png)
split=$(splitter_row "$shot")
[ -n "$split" ] || e2e_fail "no splitter of the bottom dock on the screen (see tall-docked.png)"
plot="$((main_w - 240))x$((split - below_bars))+$((main_x + 240))+$below_bars"
height=$(blue_height "$shot" "$plot")
((height >= 150)) || e2e_fail "the plot above the dock is $height pixels high (the splitter at row $split)"
count=$(blue_count "$shot" "230x$((split - below_bars))+$main_x+$below_bars")
((count >= 20)) || e2e_fail "the Graph List shows no graph ($count blue pixels; the splitter at row $split)"

# The window made 320 pixels lower by the bottom edge of its frame, as a person does: the dock keeps
# the documents the 100 pixels a drop leaves them (they start a few pixels above below_bars); made as
# high again, the window gives the dock its height back.
dock_height=$((main_y + main_h - split))
frame_bottom=$((main_y + main_h + 2))
full_h=$main_h
drag $((main_x + 640)) $frame_bottom $((main_x + 640)) $((frame_bottom - 320))
window_height_at_most() {
  e2e_window_geometry "$MAIN"
  ((HEIGHT <= $1))
}
e2e_wait_until "the window was not made lower (it is $HEIGHT pixels high)" window_height_at_most $((full_h - 300))
e2e_wait_settled
main_h=$HEIGHT
low_split=$(splitter_row "$(e2e_screenshot lower-window.png)")
e2e_log "the window $main_h pixels high: the dock's splitter at row ${low_split:-none}"
((${low_split:-0} - below_bars >= 90)) ||
  e2e_fail "the documents above the dock are $((${low_split:-0} - below_bars)) pixels high in the lower window"
drag $((main_x + 640)) $((main_y + main_h + 2)) $((main_x + 640)) $frame_bottom
window_height_at_least() {
  e2e_window_geometry "$MAIN"
  ((HEIGHT >= $1))
}
e2e_wait_until "the window was not made higher (it is $HEIGHT pixels high)" window_height_at_least $((full_h - 2))
e2e_wait_settled
main_h=$HEIGHT
split=$(splitter_row "$(e2e_screenshot higher-window.png)")
((main_y + main_h - ${split:-0} == dock_height)) ||
  e2e_fail "the dock is $((main_y + main_h - ${split:-0})) pixels high in the window made higher again, not $dock_height"

drag $((main_x + 640)) $((split + 1)) $((main_x + 640)) $((split + 101))
moved=$(splitter_row "$(e2e_screenshot splitter-moved.png)")
((moved >= split + 95 && moved <= split + 105)) ||
  e2e_fail "the splitter dragged 100 pixels down from row $split stands at row ${moved:-none}"
curvella_exit
expect_workspace "site BottomDockPanel V[BoxCalcForm];site LeftDockPanel V[GraphListForm];"
