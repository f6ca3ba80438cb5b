#!/usr/bin/env bash
# The harness window on a real X server: its colour on the screen, typed text and the shortcut texts
# of keys pressed through the keyboard extension. Argument: the harness program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
e2e_start_program "$program" --output "$E2E_TMP/out.txt"
wid=$(e2e_wait_window "^Curvella E2E Harness$")
e2e_activate "$wid"
e2e_window_geometry "$wid"

e2e_type "Hello e2e"
e2e_key ctrl+o F5 ctrl+shift+z KP_Add Delete
shot=$(e2e_screenshot window.png)
# The coloured area fills the top left 200 x 100 pixels of the window; outside it, the window's own
# background, which is not that blue.
e2e_expect_pixel "$shot" $((X + 5)) $((Y + 5)) "#2060C0"
e2e_expect_pixel "$shot" $((X + 195)) $((Y + 95)) "#2060C0"
if [ "$(e2e_pixel "$shot" $((X + 205)) $((Y + 50)))" = "#2060C0" ]; then
  e2e_fail "the blue area reaches beyond 200 pixels"
fi

e2e_key Escape
e2e_wait_exit
e2e_expect_file "$E2E_TMP/out.txt" "text=Hello e2e+
keys=Shift+H,E,L,L,O,Space,E,2,E,Ctrl+O,F5,Shift+Ctrl+Z,Num +,Del,Esc"
