#!/usr/bin/env bash
# A walk over the toolbars and menus with the mouse, on a document with one function (and one with an
# inequality, for the items its graph alone shows): every item of the Standard, Calculus and Graph
# toolbars, clicked, does what its command does (opens its dialog, which Esc closes again; shows or
# hides its window or panel; changes the plot or the graph list; toggles its own checked look; opens
# its drop-down list), and every entry of the menu bar's menus that has a menu of its own opens it
# when the mouse rests on it. Where the items are comes from the layout probe, which starts the
# program's forms on the same screen. Arguments: the program, the layout probe, the shell probe.
# E2E_WALK_PART walks one part, with a program of its own, so that the parts run beside each other:
# standard, calculus or graph (that bar's rows), menus, or inequality (its rows, and the check that the
# walk names every item the bars show); unset, the whole walk.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
layout_probe=$2
shell_probe=$3
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$CURVELLA_DOCUMENTS/OneGraph.cvg" "$E2E_TMP/function.cvg"
"$shell_probe" equations "$E2E_TMP/inequality.cvg" 1 40 "<0" "x*x+y*y-25" ||
  e2e_fail "the shell probe wrote no document"

# Where the items are with the document open: the probe lays out the same forms on this screen,
# maximized as the program is. Sets layout.
probe_layout() {
  layout="$E2E_TMP/layout-$1.txt"
  CURVELLA_CONFIG_DIR="$E2E_TMP/probe-config-$1" timeout 120 "$layout_probe" "$E2E_TMP/$1.cvg" >"$layout" \
    2>"$E2E_TMP/probe-$1.log" || e2e_fail "the layout probe failed: $(tail -n 5 "$E2E_TMP/probe-$1.log")"
  grep -q '^bar ' "$layout" || e2e_fail "the layout probe found no toolbar items"
}

# The program with the document (its own configuration folder), maximized as the probe's window.
start_with() {
  export CURVELLA_CONFIG_DIR="$E2E_TMP/config-$1"
  mkdir -p "$CURVELLA_CONFIG_DIR"
  doc="$E2E_TMP/$1.cvg"
  # The bars are laid out for the maximized window before anything is clicked.
  curvella_start_laid_out "$doc"
  curvella_wait_caption "^Curvella - \\[$1\\.cvg\\]$"
  main_x=$X
  main_y=$Y
  main_width=$WIDTH
  main_height=$HEIGHT
  read -r probe_width probe_height < <(awk '$1 == "client" { print $2, $3 }' "$layout")
  [ "$probe_width x $probe_height" = "$main_width x $main_height" ] ||
    e2e_fail "the probe's window is ${probe_width}x$probe_height, the program's ${main_width}x$main_height"
  # The mouse rests here between clicks: the status bar's second panel reacts to nothing.
  rest_x=$((main_x + main_width / 2))
  rest_y=$((main_y + main_height - 8))
  # Regions of the main window (crop geometry on the screen): the document's plot, the graph list's
  # entries, and the caption strips of the panels docked at the left, the graph list above the
  # calculator (shown again, a panel takes the focus and its entries look selected).
  plot_region="$((main_width - 260))x$((main_height - 140))+$((main_x + 250))+$((main_y + 100))"
  list_region="220x300+$((main_x + 5))+$((main_y + 90))"
  list_panel_region="200x14+$((main_x + 2))+$((main_y + 75))"
  calculator_panel_region="200x14+$((main_x + 2))+$((main_y + 434))"
}

# Ends the program without saving what the walk changed: each "Save changes" question is answered No.
leave() {
  local deadline question
  e2e_wait_settled
  e2e_activate "$MAIN"
  e2e_key alt+F4
  deadline=$((SECONDS + 4 * E2E_WAIT))
  while e2e_running "$E2E_PROGRAM_PID" && ((SECONDS < deadline)); do
    question=$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null | head -n 1 || true)
    if [ -n "$question" ]; then
      e2e_activate "$question"
      e2e_key n
      e2e_wait_window_gone '^Confirm$'
    fi
    sleep 0.1
  done
  e2e_wait_exit
}

# A fingerprint of a region of the screen as it is now.
region_sum() {
  import -window root -crop "$1" +repage -depth 8 rgb:- 2>>"$E2E_TMP/import.log" | md5sum | cut -d' ' -f1
}
region_differs() {
  [ "$(region_sum "$1")" != "$2" ]
}
region_is() {
  [ "$(region_sum "$1")" = "$2" ]
}
# Waits until the region differs from the fingerprint ("differs") or has it again ("is").
wait_region() {
  e2e_wait_until "$4" "region_$1" "$2" "$3"
}

# The program's windows that the window manager frames, one id a line.
framed_windows() {
  local wid info
  for wid in $(xdotool search --onlyvisible --pid "$E2E_PROGRAM_PID" 2>/dev/null || true); do
    info=$(xwininfo -id "$wid" 2>/dev/null) || continue
    [[ "$info" == *"Override Redirect State: no"* ]] && echo "$wid"
  done | sort
}

# True when a menu window is shown that is not among the given ones.
menu_shown_besides() {
  [ -n "$(comm -13 <(echo "$1") <(e2e_menu_windows))" ]
}

# The mouse to its resting place and the program idle.
rest() {
  xdotool mousemove --sync "$rest_x" "$rest_y"
  e2e_wait_settled
}

# The clicking point of an item: a button at its glyph (left of a drop-down arrow), a combo at its
# arrow. Sets CX and CY.
item_point() {
  local item=$1 part=$2 line left top right bottom
  line=$(awk -v item="$item" '$1 == "bar" && $3 == item { print $4, $5, $6, $7 }' "$layout")
  [ -n "$line" ] || e2e_fail "the layout probe shows no item $item"
  read -r left top right bottom <<<"$line"
  if [ "$part" = arrow ]; then
    CX=$((main_x + right - 6))
  else
    CX=$((main_x + left + ((right - left) / 2 < 11 ? (right - left) / 2 : 11)))
  fi
  CY=$((main_y + (top + bottom) / 2))
}

# The item's own rectangle on the screen as crop geometry (its checked look).
item_region() {
  awk -v item="$1" -v x="$main_x" -v y="$main_y" \
    '$1 == "bar" && $3 == item { printf "%dx%d+%d+%d\n", $6 - $4, $7 - $5, x + $4, y + $5 }' "$layout"
}

click_item() {
  e2e_click "$CX" "$CY"
}

# What a click on each item must bring, in which part, in the order of the walk (later rows rely on
# earlier ones of their part: Undo and Redo follow Duplicate Graph, Center View follows a move, New
# comes last). The parts standard, calculus and graph walk the document "function", which holds
# y=sin(x); the part inequality walks a disc x*x+y*y<25, whose current graph shows the shading style
# instead of the line and point items. Outcomes:
#   dialog <title>        a window of that title (a regular expression) appears; Esc closes it
#   box <title>           a message box appears; Return closes it
#   window <title>        a window appears; a second click hides it
#   list                  a drop-down list opens; Esc closes it
#   changes <region>      the region of the screen changes (plot, list, list-panel, calculator-panel)
#   toggles <region>      the region changes, and a second click puts it back (self: the item itself)
#   panel <region>        a docked panel goes (its caption strip changes) and a second click brings it
#                         back (the strip changes again; the panel has the focus then, its caption
#                         drawn active)
#   asks <title> <key> <region>  a dialog of that title (no blanks: "." stands for one) appears; the
#                         key answers it, and the region changes (Duplicate Graph passes the copy
#                         through the Add Graph dialog, whose OK adds it)
#   saves                 the document file is written anew
#   caption <pattern>     the main window's caption comes to match
walk_table=(
  "standard Standard OpenFileItem dialog ^Open"
  "standard Standard SaveFileItem saves"
  "standard Standard PrintItem dialog ^Print Graphs$"
  "standard Standard GraphListItem panel list-panel"
  "standard Standard DocPropsItem dialog ^Document Properties$"
  "standard Standard IncreaseXYItem changes plot"
  "standard Standard IncreaseYItem changes plot"
  "standard Standard IncreaseXItem changes plot"
  "standard Standard DecreaseXYItem changes plot"
  "standard Standard DecreaseYItem changes plot"
  "standard Standard DecreaseXItem changes plot"
  "standard Standard MoveLeftItem changes plot"
  "standard Standard CenterIntervalItem changes plot"
  "standard Standard MoveRightItem changes plot"
  "standard Standard MoveUpItem changes plot"
  "standard Standard MoveDownItem changes plot"
  "standard Standard SelectIntervalItem toggles self"
  "standard Standard AnnotationItem toggles self"
  "calculus Calculus BoxCalcItem panel calculator-panel"
  "calculus Calculus CalcItem window ^Function Calculator$"
  "calculus Calculus ValueTableItem dialog ^Value Table$"
  "calculus Calculus AnalyzeFuncItem dialog ^Analyze Function$"
  "calculus Calculus IntersectionItem dialog ^Intersections$"
  "calculus Calculus DerivativeItem dialog ^Derivative$"
  "calculus Calculus TangentItem dialog ^Tangent or Normal$"
  "calculus Calculus IntegrationItem dialog ^Definite Integral$"
  "calculus Calculus RegressionItem box ^Error$"
  "graph Graph GraphComboItem list"
  "graph Graph GraphVisibleItem toggles plot"
  "graph Graph GraphLinesVisibleItem toggles plot"
  "graph Graph GraphLineWidthComboItem list"
  "graph Graph GraphLineStyleComboItem list"
  "graph Graph GraphPointsVisibleItem toggles plot"
  "graph Graph GraphPointWidthComboItem list"
  "graph Graph GraphPointStyleComboItem list"
  "graph Graph GraphColorComboItem list"
  "graph Graph GraphPropsItem dialog ^Graph Properties$"
  "graph Graph AddGraphItem dialog ^Add Graph$"
  "graph Graph AddTableGraphItem dialog ^Add Graph$"
  "graph Graph TraceItem dialog ^Trace$"
  "graph Graph DoubleGraphItem asks ^Add.Graph$ Return list"
  "graph Standard UndoItem changes list"
  "graph Standard RedoItem changes list"
  "graph Graph DeleteGraphItem asks ^Confirm$ y list"
  "graph Standard NewFileItem caption ^Curvella - \\[Untitled"
  "inequality Graph GraphBrushComboItem list"
  "inequality Graph GraphVisibleItem toggles plot"
)

# Every item shown on the three bars with either document has its row, and every row's item is shown
# with its document.
bar_items() {
  awk '$1 == "bar" && ($2 == "Standard" || $2 == "Calculus" || $2 == "Graph") { print $2, $3 }' "$@" | sort -u
}
# The document a part walks.
part_document() {
  if [ "$1" = inequality ]; then echo inequality; else echo function; fi
}
# The items of the rows (of the document's parts, if one is given).
table_items() {
  local row part bar item
  for row in "${walk_table[@]}"; do
    read -r part bar item _ <<<"$row"
    if [ -z "${1:-}" ] || [ "$(part_document "$part")" = "$1" ]; then echo "$bar $item"; fi
  done | sort -u
}

# Clicks each item of the document's rows and waits for what the click must bring.
walk() {
  local phase=$1 row row_phase bar item outcome argument answer answer_region part window before hidden region inode
  for row in "${walk_table[@]}"; do
    read -r row_phase bar item outcome argument <<<"$row"
    [ "$outcome" != asks ] || read -r argument answer answer_region <<<"$argument"
    [ "$row_phase" = "$phase" ] || continue
    e2e_log "$bar / $item: $outcome $argument"
    part=glyph
    [ "$outcome" = list ] && part=arrow
    item_point "$item" "$part"
    rest
    case "$outcome" in
      dialog | box)
        before=$(framed_windows)
        click_item
        window=$(e2e_wait_window "$argument")
        grep -qx "$window" <<<"$before" && e2e_fail "$item: the window \"$argument\" was there before the click"
        e2e_activate "$window"
        e2e_wait_settled
        if [ "$outcome" = box ]; then e2e_key Return; else e2e_key Escape; fi
        e2e_wait_window_gone "$argument"
        ;;
      asks)
        before=$(region_sum "$list_region")
        click_item
        window=$(e2e_wait_window "$argument")
        e2e_activate "$window"
        e2e_wait_settled
        e2e_key "$answer"
        e2e_wait_window_gone "$argument"
        xdotool mousemove --sync "$rest_x" "$rest_y"
        [ "$answer_region" = list ] || e2e_fail "no region $answer_region"
        wait_region differs "$list_region" "$before" "$item answered changed nothing in the list"
        ;;
      window)
        click_item
        e2e_wait_window "$argument" >/dev/null
        rest
        click_item
        e2e_wait_window_gone "$argument"
        ;;
      list)
        e2e_opens_menu click_item
        e2e_wait_settled
        e2e_key Escape
        e2e_wait_menus_closed
        ;;
      changes | toggles | panel)
        case "$argument" in
          plot) region=$plot_region ;;
          list) region=$list_region ;;
          list-panel) region=$list_panel_region ;;
          calculator-panel) region=$calculator_panel_region ;;
          self) region=$(item_region "$item") ;;
          *) e2e_fail "no region $argument" ;;
        esac
        before=$(region_sum "$region")
        click_item
        xdotool mousemove --sync "$rest_x" "$rest_y"
        wait_region differs "$region" "$before" "$item changed nothing in the $argument region"
        if [ "$outcome" = toggles ]; then
          rest
          click_item
          xdotool mousemove --sync "$rest_x" "$rest_y"
          wait_region is "$region" "$before" "$item clicked again did not put the $argument region back"
        elif [ "$outcome" = panel ]; then
          rest
          hidden=$(region_sum "$region")
          click_item
          xdotool mousemove --sync "$rest_x" "$rest_y"
          wait_region differs "$region" "$hidden" "$item clicked again did not bring its panel back"
        fi
        ;;
      saves)
        inode=$(stat -c %i "$doc")
        click_item
        e2e_wait_until "$item did not write the document" [ "$(stat -c %i "$doc" 2>/dev/null)" != "$inode" ]
        ;;
      caption)
        click_item
        curvella_wait_caption "$argument"
        ;;
      *)
        e2e_fail "no outcome $outcome"
        ;;
    esac
    walked=$((walked + 1))
  done
}

# Every item shown on the bars with either document has its row, and every row's item is shown with
# its document.
check_coverage() {
  local inequality_layout phase missing
  probe_layout inequality
  inequality_layout=$layout
  [ "$(bar_items "$layout" | grep -c GraphBrushComboItem)" = 1 ] ||
    e2e_fail "the inequality's graph shows no shading style"
  probe_layout function
  [ "$(bar_items "$layout" "$inequality_layout")" = "$(table_items)" ] ||
    e2e_fail "the toolbars show other items than the walk names: $(diff <(bar_items "$layout" "$inequality_layout") <(table_items) | grep '^[<>]' | tr '\n' ' ')"
  for phase in function inequality; do
    missing=$(comm -13 <(bar_items "$E2E_TMP/layout-$phase.txt") <(table_items "$phase"))
    [ -z "$missing" ] || e2e_fail "the $phase document's toolbars do not show $missing"
  done
}

# The menus: each opened with a click, each entry with a menu of its own hovered.
walk_menus() {
  local menus menu entries left top right bottom before opened menu_x menu_y menu_width entry
  local eleft etop eright ebottom shown sub subs=0
  rest
  menus=$(awk '$1 == "menu" { print $2 }' "$layout")
  [ -n "$menus" ] || e2e_fail "the layout probe shows no menus"
  for menu in $menus; do
    entries=$(awk -v menu="$menu" '$1 == "entry" && $2 == menu && $4 == "sub" { print $3 }' "$layout")
    [ -n "$entries" ] || continue
    read -r left top right bottom < <(awk -v menu="$menu" '$1 == "menu" && $2 == menu { print $3, $4, $5, $6 }' "$layout")
    rest
    before=$(e2e_menu_windows)
    e2e_opens_menu e2e_click $((main_x + (left + right) / 2)) $((main_y + (top + bottom) / 2))
    opened=$(comm -13 <(echo "$before") <(e2e_menu_windows))
    [ "$(wc -l <<<"$opened")" = 1 ] || e2e_fail "$menu opened more than one window: $opened"
    e2e_window_geometry "$opened"
    menu_x=$X
    menu_y=$Y
    menu_width=$WIDTH
    e2e_wait_settled
    for entry in $entries; do
      e2e_log "$menu / $entry: opens its menu when hovered"
      read -r eleft etop eright ebottom < <(awk -v menu="$menu" -v entry="$entry" \
        '$1 == "entry" && $2 == menu && $3 == entry { print $5, $6, $7, $8 }' "$layout")
      shown=$(e2e_menu_windows)
      # Onto the entry from the left of its text, as a hand moves, and rest there.
      xdotool mousemove --sync $((menu_x + eleft + 8)) $((menu_y + (etop + ebottom) / 2))
      xdotool mousemove --sync $((menu_x + (eleft + eright) / 2)) $((menu_y + (etop + ebottom) / 2))
      e2e_wait_until "$entry of $menu opened no menu when hovered" menu_shown_besides "$shown"
      sub=$(comm -13 <(echo "$shown") <(e2e_menu_windows))
      e2e_window_geometry "$(head -n 1 <<<"$sub")"
      # It opens beside its entry: right of the menu (or left of it at the screen's edge), its top near
      # the entry's.
      ((X >= menu_x + menu_width - 8 || X + WIDTH <= menu_x + 8)) ||
        e2e_fail "the menu of $entry lies over its menu: at $X, the menu at $menu_x..$((menu_x + menu_width))"
      ((Y >= menu_y + etop - 12 && Y <= menu_y + ebottom)) ||
        e2e_fail "the menu of $entry opens at height $Y, its entry at $((menu_y + etop))..$((menu_y + ebottom))"
      subs=$((subs + 1))
    done
    e2e_key Escape Escape
    e2e_wait_menus_closed
  done
  ((subs >= 2)) || e2e_fail "only $subs menus with menus of their own were found"
  e2e_log "$subs menus opened by hovering"
}

walked=0
part=${E2E_WALK_PART:-all}
case "$part" in
  standard | calculus | graph)
    probe_layout function
    start_with function
    walk "$part"
    leave
    ;;
  menus)
    probe_layout function
    start_with function
    walk_menus
    leave
    ;;
  inequality)
    check_coverage
    layout="$E2E_TMP/layout-inequality.txt"
    start_with inequality
    walk inequality
    leave
    ;;
  all)
    check_coverage
    start_with function
    for group in standard calculus graph; do walk "$group"; done
    walk_menus
    leave
    layout="$E2E_TMP/layout-inequality.txt"
    start_with inequality
    walk inequality
    leave
    ;;
  *) e2e_fail "no part $part of the walk" ;;
esac
e2e_log "$walked toolbar items walked"
