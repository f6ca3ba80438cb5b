#!/usr/bin/env bash
# Leaving with a modified document asks "Save changes to ...?"; Esc answers Cancel and the program
# keeps running with the document. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/OneGraph.cvg" "$E2E_TMP/One graph.cvg"
curvella_start "$E2E_TMP/One graph.cvg"
curvella_wait_caption '^Curvella - \[One graph\.cvg\]$'
# Graphs > Sets of Properties > Trigonometrical Set changes the document's settings (and repaints it).
e2e_wait_settled
e2e_menu_key alt+g
e2e_menu_key s
e2e_key t
e2e_wait_menus_closed
e2e_wait_settled
e2e_key alt+F4
question=$(e2e_wait_window "^Confirm$")
e2e_activate "$question"
e2e_screenshot question.png >/dev/null
e2e_key Escape
e2e_wait_window_gone "^Confirm$"
# The program goes on (settling fails when it ends) with the document.
e2e_wait_settled
curvella_wait_caption '^Curvella - \[One graph\.cvg\]$'
# The file is as it was.
cmp -s "$E2E_TMP/One graph.cvg" "$CURVELLA_DOCUMENTS/OneGraph.cvg" || e2e_fail "the document was written"
