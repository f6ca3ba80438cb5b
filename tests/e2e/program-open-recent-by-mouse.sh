#!/usr/bin/env bash
# The recent files of the arrow of Open, chosen with the mouse: two documents opened in turn join the
# recent files; started again, a click on the arrow lists both, the mouse goes down onto the older one,
# rests there, and a click opens it. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

folder="$E2E_TMP/My graphs"
mkdir -p "$folder"
cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$folder/Three graphs.cvg"
cp "$CURVELLA_DOCUMENTS/OneGraph.cvg" "$folder/One graph.cvg"
for name in "Three graphs" "One graph"; do
  curvella_start "$folder/$name.cvg"
  curvella_wait_caption "^Curvella - \\[$name\\.cvg\\]$"
  curvella_exit
done
[ "$(stored_recent_files)" = "$folder/One graph.cvg"$'\n'"$folder/Three graphs.cvg" ] ||
  e2e_fail "recent files: \"$(stored_recent_files)\""

curvella_start_maximized
# The arrow at the right of the Open button, below the menu bar.
arrow_x=$((X + 57))
arrow_y=$((Y + 35))
e2e_opens_menu e2e_click "$arrow_x" "$arrow_y"
list=$(e2e_menu_windows | head -n 1)
e2e_window_geometry "$list"
# Two entries, the newest first: the middle of the second is three quarters down the list.
entry_x=$((X + 120))
entry_y=$((Y + HEIGHT * 3 / 4))
# Down from the arrow onto the entry in small steps, as a hand moves, and a rest there.
for i in $(seq 1 8); do
  xdotool mousemove --sync $((arrow_x + (entry_x - arrow_x) * i / 8)) $((arrow_y + (entry_y - arrow_y) * i / 8)) ||
    e2e_fail "move to step $i"
done
e2e_wait_settled
[ -n "$(e2e_menu_windows)" ] || e2e_fail "the list closed when the mouse went onto it"
e2e_screenshot on-entry.png >/dev/null
xdotool click 1 || e2e_fail "click on the entry"
curvella_wait_caption '^Curvella - \[Three graphs\.cvg\]$'
e2e_wait_menus_closed
curvella_exit
