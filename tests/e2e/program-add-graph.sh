#!/usr/bin/env bash
# A graph added through the graph dialog: Add Graph, sin(x) typed into the focused formula field and
# Return. The graph's colour (its sample in the graph list) then appears in the plot along the sine
# and nowhere else; Ctrl+Z takes it away and Ctrl+Y brings it back; the saved file, read with the
# document library, holds the one graph. Arguments: the program, the document reader.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_DOCUMENT_INFO=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_laid_out
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
# The document's area: right of the graph list and the calculator, below the toolbars, above the
# status bar.
area_x=$((X + 240))
area_y=$((Y + 100))
area_w=$((WIDTH - 240))
area_h=$((HEIGHT - 130))

# The pixels of a colour in the document's area, one "x y" line each (area coordinates).
pixels_of() {
  convert "$1" -crop "${area_w}x${area_h}+${area_x}+${area_y}" +repage -alpha set -channel RGBA \
    -fill "#00000000" +opaque "${2}FF" sparse-color:- | tr ' ' '\n' | awk -F, 'NF >= 2 { print $1, $2 }'
}


e2e_wait_settled
e2e_menu_key alt+g
e2e_key Return  # the first command of the Graphs menu: Add Graph
dialog=$(e2e_wait_window "^Add Graph$")
e2e_activate "$dialog"
e2e_type "sin(x)"
e2e_key Return
e2e_wait_window_gone "^Add Graph$"

# The graph's colour, as its sample in the first row of the graph list shows it.
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  shot=$(e2e_screenshot listed.png)
  colour=$(e2e_pixel "$shot" $((X + 36)) $((Y + 98)))
  [ "$colour" != "#FFFFFF" ] && break
  sleep 0.1
done
[ "$colour" != "#FFFFFF" ] || e2e_fail "the graph list shows no graph"
e2e_log "graph colour $colour"

# The axes: the row and the column of the plot with the most black pixels, once the document has
# been painted with its graph (its x axis is a long black line).
axis_row=""
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  shot=$(e2e_screenshot axes.png)
  read -r axis_row axis_col axis_length < <(pixels_of "$shot" "#000000" | awk '
    { rows[$2]++; cols[$1]++ }
    END {
      best_r = -1; best_c = -1
      for (r in rows) if (best_r < 0 || rows[r] > rows[best_r]) best_r = r
      for (c in cols) if (best_c < 0 || cols[c] > cols[best_c]) best_c = c
      print best_r, best_c, (best_r < 0 ? 0 : rows[best_r])
    }')
  # The x axis crosses the middle of the document.
  ((axis_length >= 300 && axis_row > area_h / 3 && axis_row < area_h * 2 / 3)) && break
  sleep 0.5
done
((axis_length >= 300 && axis_row > area_h / 3 && axis_row < area_h * 2 / 3)) ||
  e2e_fail "the document shows no x axis (the longest black row is $axis_row, $axis_length pixels)"
e2e_log "axes: row $axis_row, column $axis_col"

# Every pixel of the colour lies on y = sin(x) over the view -10..10: the curve's extent gives the
# columns of x = -10 and x = 10 and the height of y = 1; its middle is the x axis, it crosses zero at
# the y axis and at every multiple of pi between.
check_sine() {
  pixels_of "$1" "$colour" | awk -v row="$axis_row" -v col="$axis_col" '
    { x[NR] = $1; y[NR] = $2; if (NR == 1 || $1 < l) l = $1; if (NR == 1 || $1 > r) r = $1
      if (NR == 1 || $2 < t) t = $2; if (NR == 1 || $2 > b) b = $2; seen[$1] = 1 }
    END {
      if (NR < 500) { print "only " NR " pixels of the colour"; exit 1 }
      mid = (t + b) / 2; amp = (b - t) / 2
      if (mid < row - 2 || mid > row + 2) { print "the curve is centred on row " mid ", the x axis is " row; exit 1 }
      if (amp < 15 || amp > 60) { print "the curve reaches " amp " pixels from the axis"; exit 1 }
      zero = l + (r - l) / 2
      if (zero < col - 3 || zero > col + 3) { print "x = 0 is at column " zero ", the y axis at " col; exit 1 }
      columns = 0; for (c in seen) columns++
      if (columns < (r - l) * 0.95) { print "the curve has gaps: " columns " of " r - l " columns"; exit 1 }
      for (i = 1; i <= NR; i++) {
        xv = -10 + 20 * (x[i] - l) / (r - l)
        # The nearest point of the curve, within the width of the line and a pixel of rounding.
        best = 1e9
        for (d = -2; d <= 2; d++) {
          xd = -10 + 20 * (x[i] + d - l) / (r - l)
          dist = (y[i] - (mid - sin(xd) * amp)) ^ 2 + d * d
          if (dist < best) best = dist
        }
        if (best > 9) { printf "pixel %d,%d is off the sine (x = %.3f)\n", x[i], y[i], xv; exit 1 }
      }
    }'
}

# Takes pictures until the plot shows the sine (the graph is computed and painted after the
# command), and fails with what the last picture showed.
expect_sine() {
  local deadline found
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    shot=$(e2e_screenshot "$1")
    found=$(check_sine "$shot") && return 0
    sleep 0.5
  done
  e2e_fail "$1: not the sine: $found"
}

# Takes pictures until the plot holds none of the graph's colour.
expect_no_graph() {
  local deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    shot=$(e2e_screenshot "$1")
    [ "$(pixels_of "$shot" "$colour" | wc -l)" -eq 0 ] && return 0
    sleep 0.5
  done
  e2e_fail "$1: the graph is still in the plot"
}

expect_sine added.png
count_added=$(pixels_of "$shot" "$colour" | wc -l)

# Each key once the program is idle: keys typed while it paints are discarded.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key ctrl+z
expect_no_graph undone.png
e2e_wait_settled
e2e_key ctrl+y
expect_sine redone.png
[ "$(pixels_of "$shot" "$colour" | wc -l)" -eq "$count_added" ] || e2e_fail "Ctrl+Y drew another curve"

e2e_wait_settled
e2e_key ctrl+s
dialog=$(e2e_wait_window "^Save")
e2e_activate "$dialog"
e2e_type "$E2E_TMP/Sine"
e2e_key Return
e2e_wait_window_gone "^Save"
curvella_wait_caption '^Curvella - \[Sine\.cvg\]$'
info=$(document_info "$E2E_TMP/Sine.cvg")
expected="graphs 1
graph 0 Y(x)=sin(x)
labels 0"
[ "$info" = "$expected" ] || e2e_fail "the saved document holds: $info"
curvella_exit
