#!/usr/bin/env bash
# Customizing the toolbars of the program on a real X server: Customize from the toolbars popup, a new
# toolbar "Mine", "Calculus" hidden, the form closed and the program ended; started again, "Mine" floats
# and "Calculus" is still hidden. Then a button dragged off the "Standard" toolbar onto the document
# goes, and Reset brings the toolbar back as designed. Argument: the program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
store="$CURVELLA_CONFIG_DIR/registry.txt"
# A free place of the top dock (right of the toolbars) and the "Standard" toolbar's first buttons.
dock_x=1000
dock_y=70
standard="140x20+8+48"

start_main() {
  e2e_start_program "$program"
  main=$(e2e_wait_window "^Curvella - ")
  e2e_activate "$main"
  e2e_wait_settled
}

# The toolbars popup at the free place of the dock; prints nothing. Its rows are 18 pixels high, the
# first 12 below the click; the check boxes lie 12 pixels right of it.
toolbars_popup() {
  e2e_opens_menu e2e_click "$dock_x" "$dock_y" 3
  e2e_wait_settled
}

# How dark the check box of a row of the toolbars popup is (the share of dark pixels, in percent).
check_ink() {
  local shot=$1 row=$2
  convert "$shot" -crop "12x12+$((dock_x + 6))+$((dock_y + 6 + 18 * row))" +repage -colorspace Gray \
    -threshold 50% -negate -format "%[fx:int(mean*100)]" info:
}

# The number of pixels of the "Standard" toolbar that differ between two screenshots.
toolbar_diff() {
  convert "$1" -crop "$standard" +repage "$E2E_TMP/a.png"
  convert "$2" -crop "$standard" +repage "$E2E_TMP/b.png"
  compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" null: 2>&1 || true
}

open_customize() {
  toolbars_popup
  # "Customize..." is the last row, after the bars that may close and a separator.
  e2e_click $((dock_x + 50)) $((dock_y + 12 + 18 * $1 + 10))
  custom=$(e2e_wait_window "^Customize$")
  e2e_activate "$custom"
  e2e_window_geometry "$custom"
  e2e_wait_settled
}

# ---- First run: a new toolbar and a hidden one.
start_main
open_customize 3
shot=$(e2e_screenshot customize.png)
# New...: the name entry proposes "Custom 1"; the name typed over it is taken with Enter.
e2e_click $((X + 298)) $((Y + 66))
entry=$(e2e_wait_window "^Custom $")
e2e_activate "$entry"
e2e_key ctrl+a
e2e_type "Mine"
e2e_key Return
e2e_wait_window_gone "^Custom $"
e2e_wait_window "^Mine$" >/dev/null
# The check box of "Calculus", the fourth row of the bars list (rows of 14 pixels from 63).
e2e_click $((X + 21)) $((Y + 63 + 3 * 14))
e2e_wait_settled
e2e_screenshot customized.png >/dev/null
e2e_key Escape
e2e_wait_window_gone "^Customize$"
e2e_wait_settled
e2e_activate "$main"
e2e_key alt+F4
e2e_wait_exit
grep -q "Mine" "$store" || e2e_fail "the stored layout has no toolbar \"Mine\""

# ---- Second run: "Mine" floats again and "Calculus" is unchecked in the toolbars popup.
start_main
e2e_wait_window "^Mine$" >/dev/null
toolbars_popup
shot=$(e2e_screenshot popup.png)
standard_ink=$(check_ink "$shot" 0)
calculus_ink=$(check_ink "$shot" 2)
mine_ink=$(check_ink "$shot" 3)
((standard_ink > calculus_ink + 5)) || e2e_fail "Calculus is checked ($calculus_ink% against $standard_ink%)"
((mine_ink > calculus_ink + 5)) || e2e_fail "Mine is not checked ($mine_ink% against $calculus_ink%)"
e2e_key Escape
e2e_wait_menus_closed
e2e_wait_settled

# ---- Reset: a button dragged off "Standard" goes; Reset brings the toolbar back as designed.
before=$(e2e_screenshot before.png)
open_customize 4
xdotool mousemove --sync 22 58 mousedown 1 mousemove --sync 30 62 mousemove --sync 300 300 \
  mousemove --sync 600 400 mouseup 1
button_gone() {
  [ "$(toolbar_diff "$before" "$(e2e_screenshot changed.png)")" != 0 ]
}
e2e_wait_until "the dragged button stayed on the toolbar" button_gone
e2e_wait_settled
# "Standard" is the second row of the bars list; Reset... asks, and Enter confirms.
e2e_activate "$custom"
e2e_click $((X + 60)) $((Y + 63 + 14))
e2e_click $((X + 298)) $((Y + 153))
question=$(e2e_wait_window "^Curvella$")
e2e_activate "$question"
e2e_screenshot reset-question.png >/dev/null
e2e_key Return
e2e_wait_window_gone "^Curvella$"
e2e_wait_settled
e2e_activate "$custom"
e2e_key Escape
e2e_wait_window_gone "^Customize$"
toolbar_as_designed() {
  diff=$(toolbar_diff "$before" "$(e2e_screenshot after.png)")
  [ "$diff" = 0 ]
}
e2e_wait_until "the toolbar after Reset differs from the designed one (see after.png)" toolbar_as_designed
e2e_wait_settled
e2e_activate "$main"
e2e_key alt+F4
e2e_wait_exit
