#!/usr/bin/env bash
# The main window with a document of every kind of graph: the graph list docked at the left shows one
# row per graph with its sample, every graph is painted in the plot in its colour, and the status bar
# says "Ready". With CURVELLA_UPDATE_REFERENCES=1 the picture is kept as tests/data/main-window.png.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/SeveralKinds.cvg" "$E2E_TMP/Several kinds.cvg"
curvella_start_laid_out
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_key ctrl+o
dialog=$(e2e_wait_window "^Open")
e2e_activate "$dialog"
e2e_type "$E2E_TMP/Several kinds.cvg"
e2e_key Return
e2e_wait_window_gone "^Open"
curvella_wait_caption '^Curvella - \[Several kinds\.cvg\]$'

# The pixels of a colour in the document's area, right of the docked windows and below the bars.
count_in_plot() {
  convert "$shot" -crop "$((WIDTH - 240))x$((HEIGHT - 130))+$((X + 240))+$((Y + 100))" +repage -alpha set \
    -channel RGBA -fill "#00000000" +opaque "${1}FF" sparse-color:- | tr ' ' '\n' | grep -c , || true
}

# What is wrong with the picture; nothing once the window shows all it should.
problem() {
  local row colour count ready
  # Seven graphs: y(x), x(y), polar, parametric, inequality, slope field, table.
  for row in 0 1 2 3 4 5 6; do
    colour=$(e2e_pixel "$shot" $((X + 36)) $((Y + 98 + 18 * row)))
    [ "$colour" != "#FFFFFF" ] || { echo "no sample in row $row of the graph list"; return; }
    count=$(count_in_plot "$colour")
    ((count >= 50)) || { echo "the graph of row $row ($colour) has $count pixels in the plot"; return; }
  done
  [ "$(e2e_pixel "$shot" $((X + 36)) $((Y + 98 + 18 * 7)))" = "#FFFFFF" ] ||
    { echo "an eighth row in the graph list"; return; }
  # "Ready" at the left of the status bar: dark text on the bar.
  ready=$(convert "$shot" -crop "60x14+$((X + 4))+$((Y + HEIGHT - 19))" +repage -alpha set -channel RGBA \
    -fill "#00000000" -fuzz 30% +opaque "#000000FF" sparse-color:- | tr ' ' '\n' | grep -c , || true)
  ((ready >= 20)) || echo "no text in the status bar's first panel ($ready dark pixels)"
}

# The graphs are computed in the background: look again until everything is there.
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  shot=$(e2e_screenshot main-window.png)
  found=$(problem)
  [ -z "$found" ] && break
  sleep 0.5
done
[ -z "$found" ] || e2e_fail "$found"

if [ "${CURVELLA_UPDATE_REFERENCES:-0}" = 1 ]; then
  cp "$shot" "$(dirname "$0")/../data/main-window.png"
  e2e_log "kept the picture as tests/data/main-window.png"
fi
curvella_exit
