#!/usr/bin/env bash
# A toolbar dragged by its grip off its dock floats; dragged back by its caption over the top dock it
# docks again. Argument: the demo program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bars-lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out" --style enhanced
wid=$(e2e_wait_window "^Curvella Bars Demo$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
bars_report "$out"
[ "$BAR_Graph_STYLE" = 2 ] || e2e_fail "the Graph toolbar does not start docked"

# The grip lies left of the items: 2 pixels of border, then the 3-pixel strip.
gx=$((BAR_Graph_X + 4))
gy=$((BAR_Graph_Y + BAR_Graph_H / 2))
bars_drag "$gx" "$gy" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) 10
bars_report "$out"
[ "$BAR_Graph_STYLE" = 0 ] || e2e_fail "the Graph toolbar did not float (style $BAR_Graph_STYLE)"
e2e_wait_window '^Graph$' >/dev/null
shot=$(e2e_screenshot floating.png)

# Back by its caption (the strip at the top of the floating window) over the top dock, resting there:
# a floating bar docks only once the pointer has rested over a dock for a moment, so the button is
# held until the floating window has gone.
cx=$((BAR_Graph_X + 20))
cy=$((BAR_Graph_Y + 8))
e2e_press_and_move "$cx" "$cy" $((BAR_Standard_X + BAR_Standard_W + 30)) $((BAR_Standard_Y + 5)) 10
e2e_wait_window_gone '^Graph$'
xdotool mouseup 1 || e2e_fail "release over the top dock"
bars_report "$out"
[ "$BAR_Graph_STYLE" = 2 ] || e2e_fail "the Graph toolbar did not dock again (style $BAR_Graph_STYLE)"

e2e_key Escape
e2e_wait_exit
