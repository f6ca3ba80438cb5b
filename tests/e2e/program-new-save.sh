#!/usr/bin/env bash
# A new document saved under a new name: Ctrl+N makes "Untitled2.cvg", Ctrl+S asks for a name and
# writes a document file; leaving with nothing modified asks nothing and the program ends.
# Arguments: the program, the document reader.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_DOCUMENT_INFO=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_key ctrl+n
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'
e2e_wait_settled
e2e_key ctrl+s
dialog=$(e2e_wait_window "^Save")
e2e_activate "$dialog"
e2e_type "$E2E_TMP/Saved graphs"
e2e_key Return
e2e_wait_window_gone "^Save"
curvella_wait_caption '^Curvella - \[Saved graphs\.cvg\]$'
file="$E2E_TMP/Saved graphs.cvg"
[ -f "$file" ] || e2e_fail "no file $file"
[ "$(head -c 10 "$file")" = "CVDocument" ] || e2e_fail "the file begins with \"$(head -c 10 "$file")\""
[ "$(document_info "$file" | head -n 1)" = "graphs 0" ] || e2e_fail "the saved document holds graphs"
# Nothing is modified: no question, the program ends at once.
curvella_exit
