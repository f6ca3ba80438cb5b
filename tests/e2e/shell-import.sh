#!/usr/bin/env bash
# Table import on a real X server: a text file with a header line, a line with comma decimals and
# semicolons and a line of tabs becomes a table graph through the graph dialog, and the saved document
# holds its points. Arguments: the program, the probe.
source "$(dirname "$0")/shell-lib.sh"
program=$1
probe=$2

e2e_setup
cd "$E2E_TMP"
printf 'X\tY\r\n1,5;2,25\r\n3\t4\r\n' >table.txt
e2e_start_program "$program"
wid=$(e2e_wait_window "^Curvella - \[Untitled1.cvg\]$")
dialog=$(e2e_open_dialog "$wid" "^Import Table$" alt+f m)
e2e_type "$E2E_TMP/table.txt"
e2e_key Return
dialog=$(e2e_wait_window "^Table File Format$")
e2e_activate "$dialog"
e2e_key Return
# The graph dialog shows the table with its in-place editor open, which takes Enter: its OK button
# (332 x 462 pixels into the dialog) adds the graph.
dialog=$(e2e_wait_window "^Add Graph$")
e2e_activate "$dialog"
e2e_window_geometry "$dialog"
e2e_click $((X + 332)) $((Y + 462))
e2e_wait_gone_or_show "^Add Graph$"
dialog=$(e2e_open_dialog "$wid" "^Save" ctrl+s)
e2e_type "$E2E_TMP/imported"
e2e_key Return
e2e_wait_for_file imported.cvg
points=$("$probe" table imported.cvg) || e2e_fail "imported.cvg is no document"
[ "$points" = "1.5 2.25
3 4" ] || e2e_fail "the table holds: $points"
