#!/usr/bin/env bash
# The graph properties dialog on a real X server. A new y=f(x) graph: the formula edit has the keyboard,
# the typed formula is what OK stores, Enter presses OK. A table graph: the dialog opens wide with the
# table tools, Enter in the grid goes from X to Y and on to the next row instead of closing the dialog,
# and OK stores the typed cells. Argument: the property dialogs' demo program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"

# Waits for the demo's report and checks one of its lines.
expect_line() {
  local deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    grep -q '^end$' "$out" 2>/dev/null && break
    sleep 0.1
  done
  grep -qx "$1" "$out" || e2e_fail "expected \"$1\" in the report: $(cat "$out")"
}

e2e_start_program "$program" --output "$out" --kind 0
wid=$(e2e_wait_window "^Graph Properties$")
e2e_activate "$wid"
e2e_type "sin(x)+1"
e2e_key Return
e2e_wait_exit
expect_line "result 1"
expect_line "kind 0 formula sin(x)+1 options 0"

rm -f "$out"
e2e_start_program "$program" --output "$out" --kind 6
wid=$(e2e_wait_window "^Graph Properties$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
((WIDTH >= 530)) || e2e_fail "the table dialog is $WIDTH pixels wide"
e2e_screenshot table-dialog.png >/dev/null
# The first cell has the keyboard: X, Enter, Y, Enter, X of the next row.
e2e_type "7"
e2e_key Return
e2e_type "8"
e2e_key Return
e2e_type "5.5"
e2e_key Return
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "Enter in the grid closed the dialog"
# OK, at the bottom right of the wide layout.
e2e_click $((X + WIDTH - 3 * 81 - 8 + 37)) $((Y + HEIGHT - 8 - 12))
e2e_wait_exit
expect_line "result 1"
expect_line "table 7;8 5.5;1 2;4 3;9 4;16"
