#!/usr/bin/env bash
# A menu entry's letter typed in Russian: File (Файл) opened with Alt+Ф, its entry Сохранить runs by
# its letter Х, whose key types a bracket on the US layout. The new document asks for a name in the
# toolkit's save dialog and is written; saved once more from the US layout (Alt+A and the bracket key,
# the same keys), it is written again. Arguments: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1

e2e_setup
source "$(dirname "$0")/program-lib.sh"
# Russian was chosen at an earlier start.
printf 'CurvellaSettings 1\nK Software\\Curvella\\Common\nS Languages=!?Russian.cvl?\n' >"$CURVELLA_STORE"
curvella_start
curvella_wait_caption '\[Untitled1\.cvg\]$'
e2e_wait_settled

file="$E2E_TMP/Letters.cvg"
setxkbmap ru || e2e_fail "cannot set the Russian keyboard layout"
e2e_menu_key alt+Cyrillic_ef
e2e_wait_settled
e2e_key Cyrillic_ha
dialog=$(e2e_wait_window "^Сохранить")
e2e_activate "$dialog"
e2e_wait_settled
setxkbmap us || e2e_fail "cannot set the US keyboard layout"
e2e_type "$file"
e2e_key Return
e2e_wait_window_gone "^Сохранить"
curvella_wait_caption '\[Letters\.cvg\]$'
[ "$(head -c 10 "$file")" = "CVDocument" ] || e2e_fail "the saved file begins with \"$(head -c 10 "$file")\""

# The same keys on the US layout: the document has its name and is written without a question.
rm -f "$file"
e2e_activate "$MAIN"
e2e_wait_settled
e2e_menu_key alt+a
e2e_wait_settled
e2e_key bracketleft
e2e_wait_until "the document was not written again" test -f "$file"
e2e_wait_menus_closed
curvella_exit
