#!/usr/bin/env bash
# The further item kinds of the demo form: the colour combo drops its list down and a click on a row
# picks that colour, whose swatch the box then shows; the spin edit steps up and down with its
# arrows and keeps its upper limit. Argument: the demo program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/bars-lib.sh"
program=$1

# Waits until the output holds at least n lines matching the pattern.
wait_lines() {
  local pattern=$1 n=$2 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ "$(grep -c "$pattern" "$out" 2>/dev/null || true)" -ge "$n" ] && return 0
    sleep 0.1
  done
  e2e_fail "fewer than $n lines \"$pattern\" in the output: $(grep "$pattern" "$out" || true)"
}

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out" --style enhanced
wid=$(e2e_wait_window "^Curvella Bars Demo$")
e2e_activate "$wid"
bars_report "$out"
[ -n "${ITEM_Colour_X:-}" ] || e2e_fail "the demo shows no colour combo"
[ -n "$SPIN_X" ] || e2e_fail "the spin edit shows no buttons"
for kind in Large Container Font When Tree Styles Progress Label; do
  v="ITEM_${kind}_X"
  [ -n "${!v:-}" ] || e2e_fail "the demo shows no $kind item"
done

# A click on the colour box drops the list down (the demo reports it once it is open).
count=$(bars_report_count "$out")
e2e_click $((ITEM_Colour_X + 60)) $((ITEM_Colour_Y + ITEM_Colour_H / 2))
bars_wait_report "$out" "$count"
[ -n "$LIST_X" ] || e2e_fail "the colour list did not drop down"
[ "$LIST_Y" -ge $((ITEM_Colour_Y + ITEM_Colour_H - 1)) ] || e2e_fail "the list is not below the combo"
# Red is the tenth entry; its swatch is red (once the list is painted).
row_y=$((LIST_Y + 2 + 9 * LIST_ROW + LIST_ROW / 2))
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  shot=$(e2e_screenshot colour-list.png)
  [ "$(e2e_pixel "$shot" $((LIST_X + 2 + 15)) "$row_y")" = "#FF0000" ] && break
  sleep 0.2
done
e2e_expect_pixel "$shot" $((LIST_X + 2 + 15)) "$row_y" "#FF0000"
e2e_click $((LIST_X + 60)) "$row_y"
wait_lines '^color ' 1
grep -q '^color FF0000$' "$out" || e2e_fail "picking Red did not make the colour red: $(grep '^color' "$out" || true)"
# Leave the combo; its box shows the red swatch.
e2e_click $((BAR_Standard_X + 300)) $((BAR_Statusbar_Y - 60))
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  shot=$(e2e_screenshot colour-picked.png)
  [ "$(e2e_pixel "$shot" $((ITEM_Colour_X + 12)) $((ITEM_Colour_Y + ITEM_Colour_H / 2)))" = "#FF0000" ] && break
  sleep 0.2
done
e2e_expect_pixel "$shot" $((ITEM_Colour_X + 12)) $((ITEM_Colour_Y + ITEM_Colour_H / 2)) "#FF0000"

# The spin edit: up twice, down once, each click once the step before is written; the value is what
# the steps say. (The pointer is moved without waiting for its motion to be reported: the wait can
# stall here for the harness's timeout. The server takes the motion before the click all the same.)
spin_click() {
  xdotool mousemove "$1" "$2" click 1 || e2e_fail "click at $1,$2"
}
up_x=$((SPIN_X + SPIN_W / 2))
up_y=$((SPIN_Y + SPIN_H / 4))
down_y=$((SPIN_Y + SPIN_H * 3 / 4))
spin_click "$up_x" "$up_y"
wait_lines '^spin ' 1
spin_click "$up_x" "$up_y"
wait_lines '^spin ' 2
spin_click "$up_x" "$down_y"
wait_lines '^spin ' 3
steps=$(grep "^spin " "$out" | tr "\n" "," || true)
[ "$steps" = "spin 1,spin 2,spin 1," ] || e2e_fail "the arrows stepped as '$steps'"
# Typing 15 and Enter keeps the upper limit 10.
e2e_key ctrl+a
e2e_type 15
e2e_key Return
wait_lines '^spinvalue ' 1
grep -q '^spinvalue 10$' "$out" || e2e_fail "15 was not kept within the limit: $(grep '^spinvalue' "$out" || true)"

e2e_key Escape
e2e_wait_exit
