#!/usr/bin/env bash
# The label and document properties dialogs on a real X server. The label dialog: the text area has
# the keyboard, Enter there starts a new line instead of closing, blanks at the ends are dropped on
# OK, and Esc in the text area cancels. The document dialog: the page tree has the keyboard, Down
# shows the next page, Enter presses OK, and the page shown is remembered. The default graph dialog:
# the kind list has the keyboard, a kind button opens the graph dialog on its options, Esc there
# returns, and OK stores the kind chosen.
# Argument: the property dialogs' demo program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"

expect_line() {
  local deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    grep -q '^end$' "$out" 2>/dev/null && break
    sleep 0.1
  done
  grep -qx "$1" "$out" || e2e_fail "expected \"$1\" in the report: $(cat "$out")"
}

e2e_start_program "$program" --output "$out" --dialog label
wid=$(e2e_wait_window "^New Label$")
e2e_activate "$wid"
e2e_key ctrl+a
e2e_type "  first"
e2e_key Return
e2e_type "second  "
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "Enter in the text closed the dialog"
e2e_screenshot label-dialog.png >/dev/null
e2e_window_geometry "$wid"
# OK: 157, 208 (75 by 25) in a client area of 321 by 241.
e2e_click $((X + WIDTH - 321 + 194)) $((Y + HEIGHT - 241 + 220))
e2e_wait_exit
expect_line "result 1"
expect_line "text first|second"

rm -f "$out"
e2e_start_program "$program" --output "$out" --dialog label
wid=$(e2e_wait_window "^New Label$")
e2e_activate "$wid"
e2e_type "typed"
e2e_key Escape
e2e_wait_exit
expect_line "result 2"
expect_line "text old"

rm -f "$out"
e2e_start_program "$program" --output "$out" --dialog document
wid=$(e2e_wait_window "^Document Properties$")
e2e_activate "$wid"
e2e_key Down
e2e_key Down
e2e_screenshot document-dialog.png >/dev/null
e2e_key Return
e2e_wait_exit
expect_line "result 0"
expect_line "page 1"

rm -f "$out"
e2e_start_program "$program" --output "$out" --dialog defaults
wid=$(e2e_wait_window "^Default Graph Properties$")
e2e_activate "$wid"
e2e_key Down
e2e_window_geometry "$wid"
# "Table", the fifth kind button: 287, 148 (168 by 25) in a client area of 473 by 283.
e2e_click $((X + WIDTH - 473 + 287 + 84)) $((Y + HEIGHT - 283 + 148 + 12))
graph=$(e2e_wait_window "^Graph Properties$")
e2e_activate "$graph"
e2e_screenshot table-defaults.png >/dev/null
e2e_key Escape
e2e_wait_window_gone "^Graph Properties$"
e2e_activate "$wid"
# OK: 310, 250 (75 by 25); Enter would press the kind button that has the focus.
e2e_click $((X + WIDTH - 473 + 347)) $((Y + HEIGHT - 283 + 262))
e2e_wait_exit
expect_line "result 1"
expect_line "kind 1"
