#!/usr/bin/env bash
# The Graph List and the Calculator in one tab group at the left of the maximised main window keep
# their height through new starts: the Calculator dragged by its caption onto the Graph List's makes
# the group, each tab clicked shows its panel, and File > Exit stores both panels as high as they
# show. Two more starts (the window manager maximises the window after the stored layout was read)
# show the Calculator as high as before, and each exit stores both panels, the one under the other
# tab too, as high as the first exit did; at the last start the Graph List's tab shows it as high as
# before. Arguments: the program, the shell probe.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
PROBE=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

start() {
  curvella_start_maximized
  main_x=$X main_y=$Y main_h=$HEIGHT
  # The tabs along the bottom of the dock: the Calculator's first, the Graph List's second.
  calc_tab="$((main_x + 36)) $((main_y + main_h - 34))"
  list_tab="$((main_x + 98)) $((main_y + main_h - 34))"
}

# The height on the screen of the panel shown in the tab group at the left: the rows down the dock,
# 200 pixels right, between the panel's caption strip and the tab strip (the first 10 rows of the
# strip's grey) that are not the dock's own colour.
shown_panel_height() {
  local shot caption
  shot=$(e2e_screenshot "$1")
  caption=$(curvella_left_captions "$shot")
  [[ "$caption" =~ ^[0-9]+$ ]] || e2e_fail "the dock at the left shows captions at rows $caption (see $1)"
  convert "$shot" -crop "1x$((main_h - caption))+$((main_x + 200))+$((main_y + caption))" +repage txt:- |
    awk 'NR > 1 { split($1, p, "[,:]"); row = p[2]; colour = $3
                  if (!below) { below = colour == "#F0F0F0"; next }
                  if (colour == "#F0F0F0") { grey = 0; next }
                  if (colour == "#A0A0A0") { if (grey++ == 0) before = last } else grey = 0
                  if (grey == 10) { print (top ? before - top + 1 : 0); exit }
                  if (!top) top = row
                  last = row }'
}

# Fails unless the stored layout is the tab group with the Calculator shown, and the stored heights
# of the Calculator and the Graph List are the given ones.
expect_stored() {
  local what=$1 calc=$2 list=$3 stored heights
  stored=$("$PROBE" workspace | tr '\n' ';') || e2e_fail "no stored workspace after $what"
  [ "$stored" = "site LeftDockPanel V[T[BoxCalcForm ~GraphListForm]];" ] ||
    e2e_fail "the layout stored at $what is \"$stored\""
  heights=$("$PROBE" placements | awk '$1 == "BoxCalcForm" { c = $3 } $1 == "GraphListForm" { l = $3 } END { print c, l }')
  [ "$heights" = "$calc $list" ] ||
    e2e_fail "$what stored the Calculator and the Graph List $heights pixels high, not $calc and $list"
}

start
rows=($(curvella_left_captions "$(e2e_screenshot default.png)"))
((${#rows[@]} == 2)) || e2e_fail "no two panels docked at the left (see default.png)"
e2e_drag $((main_x + 60)) $((main_y + rows[1])) $((main_x + 60)) $((main_y + rows[0])) 12
e2e_wait_settled
e2e_click $list_tab
e2e_wait_settled
list=$(shown_panel_height list.png)
e2e_click $calc_tab
e2e_wait_settled
calc=$(shown_panel_height calculator.png)
e2e_log "the Calculator shows $calc pixels high, the Graph List $list"
((calc > 300 && list == calc)) ||
  e2e_fail "the tabs show the Calculator $calc and the Graph List $list pixels high (see calculator.png, list.png)"
curvella_exit
expect_stored "the first exit" "$calc" "$list"

for n in 2 3; do
  start
  now=$(shown_panel_height "start$n.png")
  [ "$now" = "$calc" ] || e2e_fail "start $n shows the Calculator $now pixels high, not $calc (see start$n.png)"
  if ((n == 3)); then
    e2e_click $list_tab
    e2e_wait_settled
    now=$(shown_panel_height "list$n.png")
    [ "$now" = "$list" ] || e2e_fail "start $n shows the Graph List $now pixels high, not $list (see list$n.png)"
    e2e_click $calc_tab
    e2e_wait_settled
  fi
  curvella_exit
  expect_stored "exit $n" "$calc" "$list"
done
