#!/usr/bin/env bash
# Every way a panel is dropped, with the mouse: onto a caption (tabs), beside a panel on each of its
# four sides, onto the middle of a panel (refused: the panel floats), onto an empty dock panel, a tab
# dragged beside its own group, out of its group to float, and to another dock panel; a floating panel
# dropped back. Argument: the demo program.
source "$(dirname "$0")/lib.sh"
program=$1
out=""

# Waits until the report shows the left panel's tree and the right panel's tree; then reads the
# rectangles of the report into RECT_<kind>_<panel> ("left top width height").
dock_expect() {
  local tree=$1 right=$2 kind name x y w h deadline report="" last=""
  deadline=$(e2e_deadline)
  # The report is rewritten whole once it changes: it counts once it shows the trees and reads the
  # same twice in a row.
  while e2e_before "$deadline"; do
    report=$(cat "$out" 2>/dev/null || true)
    if grep -qxF "tree $tree" <<<"$report" && grep -qxF "right $right" <<<"$report" && [ "$report" = "$last" ]; then
      break
    fi
    last=$report
    sleep 0.1
  done
  grep -qxF "tree $tree" <<<"$report" && grep -qxF "right $right" <<<"$report" ||
    e2e_fail "step $STEP: expected tree $tree, right $right; the report says: $(grep -E '^(tree|right)' <<<"$report" | tr '\n' ' ')"
  for var in ${!RECT_*}; do unset "$var"; done
  while read -r kind name x y w h; do
    case $kind in
      caption | client | tab | float) printf -v "RECT_${kind}_${name}" '%s' "$x $y $w $h" ;;
    esac
  done <<<"$report"
}

# Points of a reported rectangle: rect_point <kind> <panel> <where> prints "x y"; where is middle,
# top, bottom, left or right (5 pixels inside that edge, in the middle of the other axis).
rect_point() {
  local var="RECT_$1_$2" x y w h
  [ -n "${!var:-}" ] || e2e_fail "step $STEP: the report shows no $1 of $2"
  read -r x y w h <<<"${!var}"
  case $3 in
    middle) echo "$((x + w / 2)) $((y + h / 2))" ;;
    top) echo "$((x + w / 2)) $((y + 5))" ;;
    bottom) echo "$((x + w / 2)) $((y + h - 6))" ;;
    left) echo "$((x + 5)) $((y + h / 2))" ;;
    right) echo "$((x + w - 6)) $((y + h / 2))" ;;
  esac
}

# A drag with the left button (e2e_drag) in steps.
dock_drag() {
  e2e_drag "$1" "$2" "$3" "$4" 12
}

# drop <step> <from kind> <from panel> <to point "x y"> <left tree> <right tree>
drop() {
  STEP=$1
  local from
  from=$(rect_point "$2" "$3" left)
  # A caption or a tab is taken 10 pixels in from its left edge, clear of the close button.
  read -r fx fy <<<"$from"
  dock_drag $((fx + 5)) "$fy" $4 $5
  dock_expect "$6" "$7"
}

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out"
wid=$(e2e_wait_window "^Curvella Dock Demo$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
formX=$X formY=$Y formW=$WIDTH formH=$HEIGHT
STEP=start
dock_expect "V[AlphaForm BetaForm]" "V[]"
# The right dock panel stands empty at the form's right edge; the form's middle is no dock site.
emptyRight="$((formX + formW - 3)) $((formY + formH / 2))"
nowhere="$((formX + 320)) $((formY + formH / 2))"

# Onto a caption: tabs.
drop caption-tabs caption BetaForm $(rect_point caption AlphaForm middle) "V[T[BetaForm ~AlphaForm]]" "V[]"
# The shown tab dragged beside its own group (its top edge) takes it out of the group, into the top
# half that the drag previewed: both panels show.
drop tab-beside-own-group tab BetaForm $(rect_point client BetaForm top) "V[BetaForm AlphaForm]" "V[]"
for panel in AlphaForm BetaForm; do
  var="RECT_client_$panel"
  read -r x y w h <<<"${!var}"
  ((h >= 150)) || e2e_fail "step $STEP: $panel is $h pixels high, not half of the panel (${!var})"
done
# Beside a docked panel, on each of its sides.
drop left-side caption AlphaForm $(rect_point client BetaForm left) "V[H[AlphaForm BetaForm]]" "V[]"
drop right-side caption AlphaForm $(rect_point client BetaForm right) "V[H[BetaForm AlphaForm]]" "V[]"
drop bottom-side caption AlphaForm $(rect_point client BetaForm bottom) "V[BetaForm AlphaForm]" "V[]"
drop top-side caption AlphaForm $(rect_point client BetaForm top) "V[AlphaForm BetaForm]" "V[]"
# Onto an empty dock panel.
drop empty-site caption BetaForm $emptyRight "V[AlphaForm]" "V[BetaForm]"
# Tabs again; a tab dragged out of its group to no site floats, held by its title bar: the window
# lies on the screen with the pointer in its title bar, even near the top of the screen.
drop tabs-again caption BetaForm $(rect_point caption AlphaForm middle) "V[T[BetaForm ~AlphaForm]]" "V[]"
STEP=tab-out-to-float
read -r tx ty <<<"$(rect_point tab BetaForm left)"
dock_drag $((tx + 5)) "$ty" $((formX + 320)) $((formY + 20))
dock_expect "V[AlphaForm]" "V[]"
[ -n "${RECT_float_BetaForm:-}" ] || e2e_fail "step $STEP: Beta does not float"
read -r x y w h <<<"$RECT_float_BetaForm"
((y >= 0 && y <= formY + 20 && formY + 20 < y + 24)) ||
  e2e_fail "step $STEP: Beta floats at $RECT_float_BetaForm, not held by its title bar at y $((formY + 20))"
# A floating panel dropped onto the middle of a docked panel is refused and stays floating; near the
# docked panel's edge it docks beside it.
STEP=float-onto-middle
dock_drag $((x + 20)) $((y + 8)) $(rect_point client AlphaForm middle)
e2e_wait_settled
dock_expect "V[AlphaForm]" "V[]"
[ -n "${RECT_float_BetaForm:-}" ] || e2e_fail "step $STEP: Beta docked onto the middle of Alpha"
read -r x y w h <<<"$RECT_float_BetaForm"
STEP=float-onto-edge
dock_drag $((x + 20)) $((y + 8)) $(rect_point client AlphaForm bottom)
dock_expect "V[AlphaForm BetaForm]" "V[]"
# A tab dragged to another dock panel.
drop tabs-third caption BetaForm $(rect_point caption AlphaForm middle) "V[T[BetaForm ~AlphaForm]]" "V[]"
drop tab-to-other-site tab BetaForm $emptyRight "V[AlphaForm]" "V[BetaForm]"
# A caption dropped where no site is floats the panel.
drop caption-to-float caption AlphaForm $nowhere "V[]" "V[BetaForm]"
[ -n "${RECT_float_AlphaForm:-}" ] || e2e_fail "step $STEP: Alpha does not float"
e2e_screenshot end.png >/dev/null
