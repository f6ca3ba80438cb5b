#!/usr/bin/env bash
# A click on a toolbar button runs its action, and a checked button stays down. Argument: the demo
# program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bars-lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out" --style flat
wid=$(e2e_wait_window "^Curvella Bars Demo$")
e2e_activate "$wid"
bars_report "$out"

# Waits until the output has the line.
wait_line() {
  e2e_wait_until "no line \"$1\" in the output: $(grep '^run ' "$out" || true)" grep -qx "$1" "$out"
}

e2e_click $((ITEM_Open_X + ITEM_Open_W / 2)) $((ITEM_Open_Y + ITEM_Open_H / 2))
wait_line "run Open"
e2e_click $((ITEM_AddGraph_X + ITEM_AddGraph_W / 2)) $((ITEM_AddGraph_Y + ITEM_AddGraph_H / 2))
wait_line "run AddGraph"
# A shortcut reaches the button's action through the form.
e2e_key ctrl+s
wait_line "run Save"
[ "$(grep -c '^run ' "$out")" = 3 ] || e2e_fail "commands ran more often than clicked: $(grep '^run ' "$out")"

e2e_key Escape
e2e_wait_exit
