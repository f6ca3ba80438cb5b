#!/usr/bin/env bash
# Panels moved with the mouse while two documents are open leave the active document alone. The
# program opens a document of graphs, Ctrl+N makes a new one active; then each way a panel is dropped
# (a caption onto a caption makes tabs, a tab dragged beside its own group at its top and its bottom,
# out to float, to the other dock panel, a caption dropped near each edge of a panel or over the
# documents to float, a floating panel dropped on a dock panel) keeps "Untitled1.cvg" the active
# document: the caption says so after every drop, and what the program stores at its end shows that
# the drops took place. So does coming back to the main window from the floating Calculator.
# Arguments: the program, the shell probe.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
PROBE=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

document="$E2E_TMP/My graphs.cvg"
cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$document"
active='^Curvella - \[Untitled1\.cvg\]$'

# Starts the program with the document, makes a new document the active one and reads the window's
# place. The default layout: the Graph List's caption strip at the top of the left dock panel (its
# client from 89 to about 430 pixels down, the panel 231 pixels wide), the Calculator's caption 440
# pixels down; with both in a tab group, the tabs along the panel's bottom, the Graph List's second.
start() {
  rm -f "$CURVELLA_STORE"
  curvella_start "$document"
  curvella_wait_caption '^Curvella - \[My graphs\.cvg\]$'
  curvella_wait_maximized
  e2e_wait_settled
  e2e_key ctrl+n
  curvella_wait_caption "$active"
  e2e_wait_settled
  main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
  captions=($(curvella_left_captions "$(e2e_screenshot layout.png)"))
  ((${#captions[@]} == 2)) || e2e_fail "no two panels docked at the left (see layout.png)"
}

# A point relative to the main window's top left.
at() {
  echo "$((main_x + $1)) $((main_y + $2))"
}

# drop <step> <from x y> <to x y>: a drag with the left button in steps; once the program has settled,
# the new document is still the active one.
drop() {
  STEP=$1
  e2e_drag "$2" "$3" "$4" "$5" 12
  e2e_wait_settled
  [[ "$(curvella_caption)" =~ $active ]] ||
    e2e_fail "step $STEP: the caption reads \"$(curvella_caption)\": another document became active"
}

# What the program stored: "site <name> <tree>" lines, after its end.
expect_workspace() {
  local expected=$1 stored
  curvella_exit
  stored=$("$PROBE" workspace | sort | tr '\n' ';') || e2e_fail "no stored workspace"
  [ "$stored" = "$expected" ] || e2e_fail "after $STEP the stored layout is \"$stored\", expected \"$expected\""
}

# The caption strips of the default layout; with both panels in a tab group, the Graph List's tab at the
# panel's bottom.
list_caption() { at 60 "${captions[0]}"; }
calc_caption() { at 60 "${captions[1]}"; }
list_tab() { at 98 $((main_h - 34)); }
right_dock() { at $((main_w - 3)) 400; }

# Tabs, and the Graph List's tab dragged above the group, to the top of the dock panel.
start
drop caption-to-tabs $(calc_caption) $(list_caption)
drop tab-beside-its-group $(list_tab) $(at 98 94)
expect_workspace "site LeftDockPanel V[GraphListForm BoxCalcForm];"

# The Calculator floated and worked in, then the main window activated again by a click into the plot
# or on its title bar: the active document stays active, with two documents and with three (the
# toolkit, whose focus left the main window with the Calculator, gave it to the first document).
# back <step> <x y>: a click into the Calculator makes it the active window, then a click at the
# point makes the main window active again.
active_window_is() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
back() {
  e2e_click $((calc_x + 60)) $((calc_y + 100))
  e2e_wait_until "step $1: the Calculator did not become the active window" active_window_is "$calc"
  e2e_click "$2" "$3"
  e2e_wait_until "step $1: the main window did not become the active window" active_window_is "$MAIN"
  e2e_wait_settled
  [[ "$(curvella_caption)" =~ $active ]] ||
    e2e_fail "step $1: the caption reads \"$(curvella_caption)\": another document became active"
}
start
drop calculator-floats $(calc_caption) $(at 596 227)
calc=$(e2e_wait_window '^Calculator$')
e2e_window_geometry "$calc"
calc_x=$X calc_y=$Y
back click-into-the-plot $(at 900 600)
back click-on-the-title-bar $((main_x + 640)) $((main_y - 10))
e2e_key ctrl+n
active='^Curvella - \[Untitled2\.cvg\]$'
curvella_wait_caption "$active"
e2e_wait_settled
back three-documents $(at 900 600)
curvella_exit
active='^Curvella - \[Untitled1\.cvg\]$'

# A tab dragged out to float, and the floating panel dropped on the empty right dock panel.
start
drop caption-to-tabs $(calc_caption) $(list_caption)
drop tab-out-to-float $(list_tab) $(at 640 30)
panel=$(e2e_wait_window '^Graph List$')
e2e_window_geometry "$panel"
drop floating-onto-a-dock $((X + 30)) $((Y + 8)) $(right_dock)
e2e_wait_window_gone '^Graph List$'
expect_workspace "site LeftDockPanel V[BoxCalcForm];site RightDockPanel V[GraphListForm];"

# A tab dragged to the other dock panel; then a caption dropped over the documents floats its panel.
start
drop caption-to-tabs $(calc_caption) $(list_caption)
drop tab-to-another-side $(list_tab) $(right_dock)
# The Calculator, alone at the left now, has its caption at the top.
drop caption-to-float $(at 60 81) $(at 640 400)
e2e_wait_window '^Calculator$' >/dev/null
expect_workspace "site RightDockPanel V[GraphListForm];"

# A caption dropped near each edge of the other panel, and the Graph List's tab dragged out of the
# tab group near the group's bottom edge (it lands at the edge nearest to the pointer, below): the
# step, what is dragged (a tab after the panels were made tabs), the point of the drop and the layout
# it makes.
while read -r -u 3 step from x y layout; do
  start
  [[ $from != *_tab ]] || drop caption-to-tabs $(calc_caption) $(list_caption)
  drop "$step" $("$from") $(at "$x" "$y")
  expect_workspace "site LeftDockPanel $layout;"
done 3<<'DROPS'
left-edge calc_caption 5 260 V[H[BoxCalcForm GraphListForm]]
right-edge calc_caption 226 260 V[H[GraphListForm BoxCalcForm]]
top-edge calc_caption 115 94 V[BoxCalcForm GraphListForm]
bottom-edge list_caption 115 742 V[BoxCalcForm GraphListForm]
tab-near-its-group-bottom list_tab 114 717 V[BoxCalcForm GraphListForm]
DROPS
