#!/usr/bin/env bash
# The program by keys alone. Every dialog and message box opened by its key from the Graph List and
# closed by its key gives the focus back to the list: Return then opens the selected graph's
# properties. The Calculator's entry keeps the focus the same way across a dialog. Argument: the
# program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$E2E_TMP/Three.cvg"
curvella_start_laid_out "$E2E_TMP/Three.cvg"
curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
e2e_window_geometry "$MAIN"
main_x=$X main_y=$Y
e2e_log "main window at $X,$Y"
e2e_wait_settled

# Presses the keys one after the other; "menu:<key>" opens a menu and waits for it.
press() {
  local key
  for key in "$@"; do
    if [[ "$key" == menu:* ]]; then
      e2e_menu_key "${key#menu:}"
    else
      e2e_key "$key"
    fi
  done
}

# Opens a dialog with its keys, waits for its window, closes it with its key and waits until it is
# gone and the program has settled.
open_and_close() {
  local title=$1 close=$2
  shift 2
  press "$@"
  e2e_wait_window "$title" >/dev/null
  e2e_key "$close"
  e2e_wait_window_gone "$title"
  e2e_wait_settled
}

# The dialogs and boxes, each opened from the Graph List: the window's title, the key that closes
# it, and the keys that open it.
dialogs=(
  "^Graph Properties$|Escape|Return"
  "^Add Graph$|Escape|Insert"
  "^Document Properties$|Escape|menu:alt+g d"
  "^Options$|Escape|menu:alt+e o"
  "^Value Table$|Escape|menu:alt+c v"
  "^Derivative$|Escape|menu:alt+c d"
  "^Tangent or Normal$|Escape|menu:alt+c t"
  "^Definite Integral$|Escape|menu:alt+c i"
  "^Page Setup$|Escape|menu:alt+f g"
  "^Analyze Function$|Escape|menu:alt+c a"
  "^Intersections$|Escape|menu:alt+c s"
  "^Save As Picture$|Escape|menu:alt+f u"
  "^Default Graph Properties$|Escape|menu:alt+g g"
  "^Print Graphs$|Escape|ctrl+p"
  "^Copy to Clipboard$|Escape|ctrl+c"
  "^Error$|Return|menu:alt+f x"
  "^Confirm$|Escape|Delete"
  "^Open$|Escape|ctrl+o"
)

# The first graph of the Graph List, clicked once: the list has the focus.
e2e_click $((main_x + 120)) $((main_y + 98))
e2e_wait_settled
for row in "${dialogs[@]}"; do
  IFS='|' read -r title close keys <<<"$row"
  e2e_log "$title: $keys, then $close"
  # shellcheck disable=SC2086
  open_and_close "$title" "$close" $keys
  # The list has the focus again: Return opens the properties of its selected graph.
  open_and_close "^Graph Properties$" Escape Return
done

# Alt alone selects the menu bar (the release of the O of Ctrl+O went to the file dialog): Down then
# opens the File menu.
e2e_key alt
e2e_menu_key Down
e2e_key Escape Escape
e2e_wait_menus_closed
e2e_wait_settled

# The Calculator's entry: "5+" typed, a dialog opened and closed by keys, "5" and Return typed. The
# entry shows "5+5" and, a line below, "= 10": the widths of their text on the screen (a "5" or "= 5"
# alone is less than half as wide), in the lines of 13 pixels below the panel's caption.
calculator=(
  "^Document Properties$|Escape|menu:alt+g d"
)
line_width() {
  convert "$1" -crop "100x13+$((main_x + 2))+$((main_y + 454 + 13 * $2))" +repage -fuzz 30% -format "%w %@" info: |
    awk '{ split($2, box, "x"); print ($2 ~ /^0x0/ ? 0 : box[1]) }'
}
e2e_click $((main_x + 100)) $((main_y + 600))
e2e_wait_settled
line=0
for row in "${calculator[@]}"; do
  IFS='|' read -r title close keys <<<"$row"
  e2e_log "Calculator, $title: $keys, then $close"
  e2e_type "5+"
  e2e_wait_settled
  # shellcheck disable=SC2086
  open_and_close "$title" "$close" $keys
  e2e_type "5"
  e2e_key Return
  e2e_wait_settled
  shot=$(e2e_screenshot "calculator-$line.png")
  typed=$(line_width "$shot" "$line")
  result=$(line_width "$shot" $((line + 1)))
  ((typed >= 15 && result >= 18)) ||
    e2e_fail "the Calculator shows lines $typed and $result pixels wide, not \"5+5\" and \"= 10\" (see $(basename "$shot"))"
  line=$((line + 2))
done

curvella_exit
