#!/usr/bin/env bash
# The layer's save dialog on a real X server: a name typed without extension gets the default one,
# and saving over the file asks first. Argument: the harness program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
mkdir "$E2E_TMP/files"
e2e_start_program "$program" --output "$E2E_TMP/out.txt" --folder "$E2E_TMP/files"
wid=$(e2e_wait_window "^Curvella E2E Harness$")
e2e_activate "$wid"

e2e_type "first"
e2e_key F2
dialog=$(e2e_wait_window "^Save Harness Text$")
e2e_activate "$dialog"
e2e_screenshot dialog.png >/dev/null
e2e_type "result"
e2e_key Return
e2e_wait_window_gone "^Save Harness Text$"
e2e_wait_file "$E2E_TMP/files/result.txt" "first"

# The same name again: our question names the real file, with its extension; Enter answers Yes.
e2e_activate "$wid"
e2e_type " second"
e2e_key F2
dialog=$(e2e_wait_window "^Save Harness Text$")
e2e_activate "$dialog"
e2e_type "result"
e2e_key Return
question=$(e2e_wait_window "^Warning$")
e2e_activate "$question"
e2e_screenshot question.png >/dev/null
e2e_key Return
e2e_wait_window_gone "^Save Harness Text$"
e2e_wait_file "$E2E_TMP/files/result.txt" "first second"

e2e_activate "$wid"
e2e_key Escape
e2e_wait_exit
e2e_expect_file "$E2E_TMP/out.txt" "text=first second
keys=F,I,R,S,T,F2,Space,S,E,C,O,N,D,F2,Esc
saved=$E2E_TMP/files/result.txt
saved=$E2E_TMP/files/result.txt"
