#!/usr/bin/env bash
# The calculus tool dialogs on a real X server: the derivative dialog hides while the graph properties
# dialog is open, comes back when it is cancelled and closes once the graph is added; the analysis of a
# function runs from its parameter dialog into its results and back. Argument: the demo program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"

# Asks for the demo's report (F12) once it is idle and sets GRAPHS to the graph count it wrote last.
tools_report() {
  local before deadline
  e2e_wait_settled
  before=$(grep -c '^end$' "$out" 2>/dev/null || true)
  e2e_key F12
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ "$(grep -c '^end$' "$out" 2>/dev/null || true)" -gt "${before:-0}" ] && break
    sleep 0.1
  done
  [ "$(grep -c '^end$' "$out" 2>/dev/null || true)" -gt "${before:-0}" ] || e2e_fail "the demo wrote no report"
  GRAPHS=$(grep '^graphs ' "$out" | tail -n 1 | cut -d' ' -f2)
}

# Fails when a visible window has the title.
expect_hidden() {
  [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] || e2e_fail "\"$1\" is still shown"
}

e2e_start_program "$program" --output "$out"
wid=$(e2e_wait_window "^Curvella Tools Demo$")
e2e_activate "$wid"
tools_report
[ "$GRAPHS" = 2 ] || e2e_fail "the document starts with $GRAPHS graphs"

# Derivative of y=x^2: Enter adds it; the dialog hides while "Add Graph" is open.
e2e_key F3
e2e_activate "$(e2e_wait_window "^Derivative$")"
e2e_screenshot derivative.png >/dev/null
e2e_key Return
e2e_activate "$(e2e_wait_window "^Add Graph$")"
expect_hidden "^Derivative$"
# Cancelled: the derivative dialog is back, and nothing was added.
e2e_key Escape
e2e_wait_window_gone "^Add Graph$"
e2e_activate "$(e2e_wait_window "^Derivative$")"
# Added this time: both dialogs close and the document has the derivative.
e2e_key Return
e2e_activate "$(e2e_wait_window "^Add Graph$")"
e2e_key Return
e2e_wait_window_gone "^Add Graph$"
e2e_wait_window_gone "^Derivative$"
e2e_activate "$wid"
tools_report
[ "$GRAPHS" = 3 ] || e2e_fail "$GRAPHS graphs after the derivative was added"
grep -qx 'graph 2\*x' "$out" || e2e_fail "no graph 2*x: $(grep '^graph ' "$out" | tail -n 3)"

# The analysis of x*x-1: the parameter dialog, then the results; Esc closes the results and the
# parameter dialog comes back; Esc again ends the command.
e2e_key F6
e2e_activate "$(e2e_wait_window "^Analyze Function$")"
e2e_type "x*x-1"
e2e_key Return
e2e_activate "$(e2e_wait_window "^Analysis Results$")"
e2e_wait_settled
e2e_screenshot results.png >/dev/null
e2e_key Escape
e2e_wait_window_gone "^Analysis Results$"
e2e_activate "$(e2e_wait_window "^Analyze Function$")"
e2e_key Escape
e2e_wait_window_gone "^Analyze Function$"

e2e_activate "$wid"
e2e_key Escape
e2e_wait_exit
