#!/usr/bin/env bash
# One click on another document activates it, also right after a panel was floated. The program opens a
# document of graphs, Ctrl+N makes a new one, and Window > Tile Vertically puts the new one, active, at
# the left and the document of graphs at the right. The Calculator floats, by a drag of its caption or a
# double click on it, and the Graph List may follow by a double click on its caption; the new document
# stays active. Then one click into the document of graphs, on its plot or on its caption, activates the
# main window and that document: its caption is drawn active, the new document's inactive. (Coming back
# to the main window, the toolkit gives its focus by itself to the document of graphs, opened first: the
# click finds the focus there and moves none, and must choose that document all the same.)
# Arguments: the program.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$E2E_TMP/Three.cvg"

# A point relative to the main window's client area.
at() {
  echo "$((main_x + $1)) $((main_y + $2))"
}

# The colours of the two documents' captions on the screen: LEFT and RIGHT.
caption_colours() {
  local shot
  shot=$(e2e_screenshot "$1")
  LEFT=$(e2e_pixel "$shot" $((main_x + 300)) $((main_y + 87)))
  RIGHT=$(e2e_pixel "$shot" $((main_x + 900)) $((main_y + 87)))
}

# Starts the program with the document of graphs, makes a new document and tiles the two side by side;
# keeps the colours of an active caption (the new document's, at the left) and of an inactive one.
start() {
  rm -f "$CURVELLA_STORE"
  curvella_start "$E2E_TMP/Three.cvg"
  curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
  curvella_wait_maximized
  main_x=$X main_y=$Y
  e2e_wait_settled
  e2e_key ctrl+n
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  e2e_wait_settled
  e2e_menu_key alt+w
  e2e_key v
  curvella_wait_caption '^Curvella$'
  e2e_wait_settled
  caption_colours tiled.png
  active=$LEFT inactive=$RIGHT
  [ "$active" != "$inactive" ] ||
    e2e_fail "the tiled documents' captions are both $active: no active caption to tell (see tiled.png)"
}

# float <how>: a panel floats, by a drag of its caption out over the documents or a double click on it.
float() {
  case $1 in
    drag-calculator)
      e2e_drag $(at 60 440) $(at 596 227) 12
      e2e_wait_window '^Calculator$' >/dev/null
      ;;
    double-click-calculator)
      e2e_double_click $(at 60 440)
      e2e_wait_window '^Calculator$' >/dev/null
      ;;
    double-click-graph-list)
      e2e_double_click $(at 60 81)
      e2e_wait_window '^Graph List$' >/dev/null
      ;;
  esac
  e2e_wait_settled
}

# check <name> <where the click goes: plot or caption> <how panels float>...: the floating panels leave
# the new document active; then one click into the document of graphs activates it. With both panels
# floating the dock panel at the left is gone, and the documents stand 236 pixels further left.
check() {
  local name=$1 target=$2 how
  shift 2
  start
  for how in "$@"; do float "$how"; done
  caption_colours "$name-floated.png"
  [ "$LEFT" = "$active" ] && [ "$RIGHT" = "$inactive" ] ||
    e2e_fail "$name: floating the panels changed the active document (see $name-floated.png)"
  case $target in
    plot) e2e_click $(at 946 627) ;;
    caption) e2e_click $(at 850 87) ;;
  esac
  e2e_wait_settled
  caption_colours "$name-clicked.png"
  [ "$RIGHT" = "$active" ] && [ "$LEFT" = "$inactive" ] ||
    e2e_fail "$name: one click did not activate the document of graphs: its caption is $RIGHT, the new one's $LEFT (see $name-clicked.png)"
  curvella_exit
}

check calculator-dragged plot drag-calculator
check calculator-double-clicked caption double-click-calculator
check both-floated-click-on-the-plot plot drag-calculator double-click-graph-list
check both-floated-click-on-the-caption caption drag-calculator double-click-graph-list
