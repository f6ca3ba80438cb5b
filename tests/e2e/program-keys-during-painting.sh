#!/usr/bin/env bash
# Keys and a click during a long painting are discarded and harm nothing: a document of 28 inequality
# graphs whose fine patterns paint for seconds (on a slow machine, as the test makes it), then the equation x^2+y^2-9 "=0" added through the
# Add Graph dialog. While the document paints again, Ctrl+Z is typed and the Edit menu is clicked, once
# each. The program stays alive, no menu opens, the document keeps the new graph (the undo was
# discarded); once the program is idle, Ctrl+Z removes the graph. Arguments: the program, the probe,
# the document reader.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
probe=$2
CURVELLA_DOCUMENT_INFO=$3
e2e_setup
source "$(dirname "$0")/program-lib.sh"

document="$E2E_TMP/patterns.cvg"
"$probe" equations "$document" 28 200 "<0" "sin(10*x)*sin(10*y)" || e2e_fail "cannot write the document"
# These regions paint in a few tens of milliseconds: each step between two polls of the painting is
# made to take a millisecond, as on a slow machine, so that the painting takes seconds.
export CURVELLA_TEST_POLL_DELAY_US=1000

curvella_start_laid_out "$document"
curvella_wait_caption '^Curvella - \[patterns\.cvg\]$'
E2E_WAIT=120 e2e_wait_settled
e2e_window_geometry "$MAIN"
main_x=$X
main_y=$Y

# The Add Graph dialog: the kind combo is before the formula field; the fifth kind is the equation,
# whose relation combo ("=0") then shows its arrow at 238, 122 of the dialog.
dialog=$(e2e_open_dialog "$MAIN" "^Add Graph$" alt+g Return)
e2e_window_geometry "$dialog"
e2e_key shift+Tab
e2e_key Down Down Down Down
relation_combo_shown() {
  local colour
  colour=$(e2e_pixel "$(e2e_screenshot dialog.png)" $((X + 238)) $((Y + 122)))
  ((16#${colour:1:2} < 0x80))
}
e2e_wait_until "the dialog shows no equation" relation_combo_shown
e2e_click $((X + 108)) $((Y + 122))
e2e_type "x^2+y^2-9"
e2e_key Return
e2e_wait_window_gone "^Add Graph$"

# The document paints all its graphs again: Ctrl+Z and a click on the Edit menu meanwhile.
e2e_key ctrl+z
e2e_click $((main_x + 50)) $((main_y + 11))
E2E_WAIT=120 e2e_wait_settled
e2e_log "$(grep -c 'discarded by a poll' "$E2E_TMP/program.log" || true) key messages discarded by polls"
e2e_no_menu || e2e_fail "the click during the painting opened a menu afterwards"

# What the document holds, saved under its name (the file is removed first, so that the save shows;
# the program writes a complete file under a temporary name and renames it).
saved_graphs() {
  rm -f "$document"
  e2e_activate "$MAIN"
  e2e_key ctrl+s
  e2e_wait_until "the document was not saved" test -s "$document"
  e2e_wait_settled
  document_info "$document"
}
info=$(saved_graphs)
[ "$(head -n 1 <<<"$info")" = "graphs 29" ] ||
  e2e_fail "the undo typed during the painting acted: $(head -n 1 <<<"$info"); $(grep ' 0x5A ' "$E2E_TMP/program.log")"
[ "$(sed -n 30p <<<"$info")" = "graph 4 x^2+y^2-9=0" ] || e2e_fail "the added graph is not last: $info"

# Idle, the program takes Ctrl+Z.
e2e_activate "$MAIN"
e2e_key ctrl+z
E2E_WAIT=120 e2e_wait_settled
info=$(saved_graphs)
[ "$(head -n 1 <<<"$info")" = "graphs 28" ] || e2e_fail "Ctrl+Z did not remove the graph: $(head -n 1 <<<"$info")"
curvella_exit
