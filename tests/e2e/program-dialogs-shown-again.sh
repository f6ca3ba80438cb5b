#!/usr/bin/env bash
# Every dialog of the program shown again is the dialog shown the first time: each opened once with no
# window above the main window, then three times over a window that stays above it (E2E_OVER:
# "calculator", the Function Calculator; "panel", the Calculator panel floated by its caption). Each
# time its client area shows what it showed the first time (painted, its controls visible, nothing
# over it: the dialog overlaps the window above the main window), and Esc, pressed once, closes it.
# The second time over that window another program destroys it (xdotool windowclose) instead: it is
# gone, nothing stands in its place, and the next showing is the first one's again. Arguments: the
# program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

over=${E2E_OVER:?E2E_OVER names the window above the main window: calculator or panel}
curvella_start_laid_out "$CURVELLA_DOCUMENTS/SeveralKinds.cvg"
curvella_wait_caption '^Curvella - \[SeveralKinds\.cvg\]$'
main_x=$X
main_y=$Y
e2e_wait_settled

# The dialogs: the window's title and the keys that open them from the main window (Return from the
# first graph of the Graph List, clicked first: it opens the graph's properties).
dialogs=(
  "^Add Graph$|menu:alt+g a"
  "^Add Graph$|menu:alt+g t"
  "^Graph Properties$|Return"
  "^Document Properties$|menu:alt+g d"
  "^Options$|menu:alt+e o"
  "^Value Table$|menu:alt+c v"
  "^Analyze Function$|menu:alt+c a"
  "^Derivative$|menu:alt+c d"
  "^Tangent or Normal$|menu:alt+c t"
  "^Regression$|menu:alt+c r"
  "^About$|menu:alt+h a"
  "^Customize$|menu:alt+v menu:t c"
)

# A click on the first graph of the Graph List: the main window is active and the list has the focus.
# Two points of the graph's row in turn: the pointer moves for each click (a move to where it stands
# already is never reported done).
clicks=0
click_list() {
  clicks=$((clicks + 1))
  e2e_click $((main_x + 110 + 20 * (clicks % 2))) $((main_y + 98))
  e2e_wait_settled
}

# Opens the dialog of the row, checks what its client area shows and closes it with Esc, or destroys
# its window the second time; the main window is active again. The first time (no reference yet) the
# picture becomes the reference of the row.
declare -A reference=()
above=""
show_and_close() {
  local row=$1 time=$2 title keys key wid shot sum
  IFS='|' read -r title keys <<<"$row"
  e2e_log "$title by $keys, $time"
  [ "$keys" = Return ] && click_list
  for key in $keys; do
    if [[ "$key" == menu:* ]]; then e2e_menu_key "${key#menu:}"; else e2e_key "$key"; fi
  done
  wid=$(e2e_wait_window "$title")
  e2e_wait_settled
  shot=$(e2e_screenshot "${time// /-}-${title//[^A-Za-z]/}.png")
  sum=$(curvella_window_sum "$shot" "$wid")
  if [ -n "$above" ]; then
    local dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
    e2e_window_geometry "$above"
    ((X < dx + dw && dx < X + WIDTH && Y < dy + dh && dy < Y + HEIGHT)) ||
      e2e_fail "the dialog at $dx,$dy ($dw x $dh) does not overlap the window above the main window"
  fi
  if [ -z "${reference[$row]:-}" ]; then
    reference[$row]=$sum
    cp "$shot" "$E2E_TMP/reference-${title//[^A-Za-z]/}-${keys//[^a-z]/}.png"
  elif [ "$sum" != "${reference[$row]}" ]; then
    e2e_fail "$title shows other than the first time, $time (see $(basename "$shot"))"
  fi
  if [ "$time" = "second time" ]; then
    xdotool windowclose "$wid" || e2e_fail "xdotool windowclose $wid"
    e2e_wait_window_gone "$title"
    e2e_wait_settled
    # Nothing shows in its place once the program has done with the report.
    [ -z "$(xdotool search --onlyvisible --name "$title" 2>/dev/null || true)" ] ||
      e2e_fail "a window \"$title\" shows again after the dialog's window was destroyed (see $(basename "$(e2e_screenshot "destroyed-${title//[^A-Za-z]/}.png")"))"
    return 0
  fi
  e2e_key Escape
  e2e_wait_window_gone "$title"
  e2e_wait_settled
}

click_list
for row in "${dialogs[@]}"; do show_and_close "$row" "first"; done

case $over in
  calculator)
    e2e_menu_key alt+c
    e2e_key f
    above=$(e2e_wait_window '^Function Calculator$')
    ;;
  panel)
    # The Calculator panel's caption strip, low on the left, dragged to the middle of the screen.
    rows=$(curvella_left_captions "$(e2e_screenshot panels.png)" | tr '\n' ' ')
    [[ "$rows" =~ ^([0-9]+)\ ([0-9]+)\ $ ]] || e2e_fail "the panels' captions are at rows $rows"
    e2e_drag $((main_x + 60)) $((main_y + BASH_REMATCH[2])) $((main_x + 600)) $((main_y + 300))
    above=$(e2e_wait_window '^Calculator$')
    ;;
  *) e2e_fail "E2E_OVER is $over, not calculator or panel" ;;
esac
e2e_wait_settled
click_list

for time in "second time" "third time" "fourth time"; do
  for row in "${dialogs[@]}"; do show_and_close "$row" "$time"; done
done
curvella_exit
