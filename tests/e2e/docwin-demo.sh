#!/usr/bin/env bash
# The document window on a real X server: the computed graph is painted in the plot, the cursor
# coordinates reach the status text, a dragged label moves with one undo step, and a zoom band
# dragged in the zoom mode becomes the new view; the trace dialog opens over it and Esc closes it.
# Argument: the demo program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"

# Asks for the demo's report (F12) once it is idle (a key typed while it paints is discarded) and
# reads its last one into PLOT_*, LABEL_*, VIEW, UNDO and HINT.
docwin_report() {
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
  read -r _ PLOT_L PLOT_T PLOT_R PLOT_B < <(grep '^plot ' "$out" | tail -n 1)
  read -r _ LABEL_X LABEL_Y LABEL_W LABEL_H < <(grep '^label ' "$out" | tail -n 1)
  VIEW=$(grep '^view ' "$out" | tail -n 1 | cut -d' ' -f2-)
  UNDO=$(grep '^undo ' "$out" | tail -n 1 | cut -d' ' -f2)
}

# Drags with the left button in steps, each once the pointer stands where the one before put it, and
# releases.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdotool mousemove --sync "$x0" "$y0" mousedown 1 || e2e_fail "press at $x0,$y0"
  for i in 1 2 3 4 5 6; do
    xdotool mousemove --sync $((x0 + (x1 - x0) * i / 6)) $((y0 + (y1 - y0) * i / 6)) || e2e_fail "drag to step $i"
  done
  xdotool mouseup 1 || e2e_fail "release at $x1,$y1"
}

e2e_start_program "$program" --output "$out"
wid=$(e2e_wait_window "^Curvella Document Demo")
e2e_activate "$wid"
docwin_report
[ "$VIEW" = "-10 10 -10 10" ] || e2e_fail "the view starts as $VIEW"

# The graph 3 sin(x) passes through the origin and its maximum 3 at x = pi/2: the graph's colour there.
shot=$(e2e_screenshot start.png)
w=$((PLOT_R - PLOT_L))
h=$((PLOT_B - PLOT_T))
found=0
for dy in -2 -1 0 1 2; do
  px=$((PLOT_L + w * (10 * 1000 + 1571) / 20000))
  py=$((PLOT_T + h * 7 / 20 + dy))
  [ "$(e2e_pixel "$shot" "$px" "$py")" = "#C80000" ] && found=1
done
[ "$found" = 1 ] || e2e_fail "no graph colour at the sine's maximum"

# The cursor over the plot's centre: its coordinates are the hint the frame shows.
xdotool mousemove --sync $(((PLOT_L + PLOT_R) / 2)) $(((PLOT_T + PLOT_B) / 2)) || e2e_fail "move to the centre"
coordinates_shown() {
  [[ "$(xdotool getwindowname "$wid")" =~ \[-?0\.[0-9]{2}:-?0\.[0-9]{2}\]$ ]]
}
e2e_wait_until "the caption shows no coordinates near 0" coordinates_shown

# The label dragged by 60, 42 pixels moves there with one undo step.
drag $((LABEL_X + 5)) $((LABEL_Y + 5)) $((LABEL_X + 65)) $((LABEL_Y + 47))
oldX=$LABEL_X
oldY=$LABEL_Y
docwin_report
[ "$LABEL_X" = $((oldX + 60)) ] && [ "$LABEL_Y" = $((oldY + 42)) ] ||
  e2e_fail "the label is at $LABEL_X,$LABEL_Y, expected $((oldX + 60)),$((oldY + 42))"
[ "$UNDO" = 1 ] || e2e_fail "$UNDO undo steps after the drag"

# In the zoom mode a band over the plot's left half and upper half becomes the view.
e2e_key F2
drag "$PLOT_L" "$PLOT_T" $(((PLOT_L + PLOT_R) / 2)) $(((PLOT_T + PLOT_B) / 2))
docwin_report
read -r minX maxX minY maxY <<<"$VIEW"
[ "$minX" = -10 ] && [ "$maxY" = 10 ] || e2e_fail "the zoomed view is $VIEW"
[[ "$maxX" =~ ^-?0(\.[0-9]+)?$ ]] && [[ "$minY" =~ ^-?0(\.[0-9]+)?$ ]] || e2e_fail "the zoomed view is $VIEW"

e2e_key F5
e2e_wait_window "^Trace$" >/dev/null
e2e_wait_settled
e2e_key Escape
e2e_wait_window_gone "^Trace$"

e2e_activate "$wid"
e2e_key Escape
e2e_wait_exit
