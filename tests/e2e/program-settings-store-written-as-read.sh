#!/usr/bin/env bash
# A start and an exit without any use write the settings store back as they read it, byte for byte.
# The first start, from no store, ends in a layout (E2E_LAYOUT): "maximized", the main window
# maximised as it starts; "restored", the main window restored by a double click on its title bar and
# moved by it; "moved", the Graph List floated by a double click on its caption, the Graph toolbar
# dragged onto the left dock and the Standard toolbar dragged off its row to float. Its exit writes the
# first store; two more starts and exits, each touching nothing, write the same store again: the
# order of the menus' recent use, the status bar's dock and the main window's place and sizes among
# it. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

layout=${E2E_LAYOUT:?E2E_LAYOUT names the layout of the first start: maximized, restored or moved}

maximized() {
  [[ "$(xprop -id "$MAIN" _NET_WM_STATE 2>/dev/null || true)" == *_NET_WM_STATE_MAXIMIZED* ]]
}

# The main window restored by a double click on its title bar, then moved by it 200 pixels left and
# 100 up.
restore_and_move() {
  e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
  e2e_wait_until "a double click on the title bar did not restore the main window" eval '! maximized'
  e2e_wait_settled
  e2e_window_geometry "$MAIN"
  local x=$X y=$Y
  e2e_drag $((x + 300)) $((y - 10)) $((x + 100)) $((y - 110)) 8
  e2e_wait_until "the main window was not moved by its title bar" eval \
    'e2e_window_geometry "$MAIN"; ((X == x - 200 && Y == y - 100))'
  e2e_wait_settled
}

# The panels and bars moved, with the maximised main window's client area at X, Y (WIDTH x HEIGHT).
move_panels_and_bars() {
  local main_x=$X main_y=$Y main_w=$WIDTH
  # The Graph List's caption strip, at the top of the dock below two rows of toolbars.
  e2e_double_click $((main_x + 60)) $((main_y + 81))
  e2e_wait_window '^Graph List$' >/dev/null
  e2e_wait_settled
  # The Graph toolbar by its grab bar, the left end of the second row, off its row to float, and by
  # its title bar onto the left dock, right of the Calculator panel.
  curvella_drag_resting $((main_x + 3)) $((main_y + 61)) $((main_x + main_w - 150)) $((main_y + 300))
  e2e_window_geometry "$(e2e_wait_window '^Graph$')"
  curvella_drag_resting $((X + 40)) $((Y + 8)) $((main_x + 238)) $((main_y + 300))
  e2e_wait_window_gone '^Graph$'
  # The Standard toolbar by its grab bar, the left end of the first row, off its row to float.
  curvella_drag_resting $((main_x + 3)) $((main_y + 34)) $((main_x + 500)) $((main_y + 450))
  e2e_wait_window '^Standard$' >/dev/null
  e2e_wait_settled
}

start_and_exit() {
  local picture=$1
  curvella_start
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  if [ "$layout" = restored ]; then
    e2e_wait_settled
    ! maximized || e2e_fail "the main window starts maximised after it was restored (see $picture)"
  else
    curvella_wait_maximized
    e2e_wait_settled
  fi
  e2e_screenshot "$picture" >/dev/null
  curvella_exit
}

curvella_start_maximized
case $layout in
  maximized) ;;
  restored) restore_and_move ;;
  moved) move_panels_and_bars ;;
  *) e2e_fail "no layout \"$layout\"" ;;
esac
e2e_screenshot first.png >/dev/null
curvella_exit
cp "$CURVELLA_STORE" "$E2E_TMP/store1.txt"
lines=$(wc -l <"$E2E_TMP/store1.txt")
((lines > 500)) || e2e_fail "the first store holds only $lines lines"

for n in 2 3; do
  start_and_exit "start$n.png"
  cp "$CURVELLA_STORE" "$E2E_TMP/store$n.txt"
  if ! cmp -s "$E2E_TMP/store$((n - 1)).txt" "$E2E_TMP/store$n.txt"; then
    diff "$E2E_TMP/store$((n - 1)).txt" "$E2E_TMP/store$n.txt" >"$E2E_TMP/store$n.diff" || true
    e2e_fail "exit $n wrote the store read at start $n otherwise (store$n.diff): $(head -n 12 "$E2E_TMP/store$n.diff" | tr '\n' ' ')"
  fi
done
