#!/usr/bin/env bash
# A single-line field whose text the program sets shows that text from its first character: in
# Regression with Best Fit Curve the fitted formula of degree 7 is longer than the Y(x)= field, and the
# field shows its start (its sign and first coefficient) as it shows after a click into it, Home and
# Tab; Tab from n= into Y(x)=, which fits the best curve again and empties the field while it computes,
# selects the field's whole new text, and Ctrl+C copies the whole formula. So does the field of an
# editable combo box show its start: Intersections opens with the formulas of its last run, and its
# Y2(x)= field shows the start of a formula longer than the field as it shows after Home.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"
command -v xclip >/dev/null 2>&1 || e2e_fail "xclip is not installed (run scripts/install-deps.sh)"

curvella_start "$CURVELLA_DOCUMENTS/SeveralKinds.cvg"
curvella_wait_caption '^Curvella - \[SeveralKinds\.cvg\]$'
e2e_wait_settled
# Calculus > Regression on the document's table graph; Tab to the regression types, Down to the last
# one, Best Fit Curve.
e2e_menu_key alt+c
e2e_key r
regression=$(e2e_wait_window "^Regression$")
e2e_wait_settled
e2e_key Tab
for _ in 1 2 3 4 5 6 7; do
  e2e_key Down
  e2e_wait_settled
done
e2e_window_geometry "$regression"
field="320x16+$((X + 82))+$((Y + 243))"
field_sum() {
  convert "$(e2e_screenshot "$1")" -crop "$field" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
shown=$(field_sum best-fit.png)

# The person's way to the start of the field, and out of it.
e2e_click $((X + 240)) $((Y + 251))
e2e_wait_settled
e2e_key Home
e2e_wait_settled
e2e_key Tab
e2e_wait_settled
[ "$(field_sum after-home.png)" = "$shown" ] ||
  e2e_fail "the Y(x)= field showed other than its start (compare best-fit.png with after-home.png)"
# Back to n= and Tab into Y(x)=, then Ctrl+C.
printf 'nothing copied' | xclip -selection clipboard
e2e_key shift+Tab
e2e_wait_settled
e2e_key shift+Tab
e2e_wait_settled
e2e_key Tab
e2e_wait_settled
e2e_key ctrl+c
copied() {
  formula=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ -n "$formula" ] && [ "$formula" != "nothing copied" ]
}
e2e_wait_until "Ctrl+C copied nothing from the Y(x)= field reached by Tab from n=" copied
e2e_log "Y(x)=$formula"
# The whole polynomial: from its highest power to its constant term.
polynomial='^[-(0-9].*\*x\^[0-9].*\*x[-+][0-9.]+$'
[[ "$formula" =~ $polynomial ]] ||
  e2e_fail "the copied text is not the whole fitted polynomial: $formula"
e2e_key Escape
e2e_wait_window_gone "^Regression$"
e2e_wait_settled

# Calculus > Intersections, two formulas longer than their fields typed and run; the results show in a
# window of the same caption, Esc goes back to the dialog and Esc closes it.
intersections_other_than() {
  local wid
  wid=$(xdotool search --onlyvisible --name '^Intersections$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && [ "$wid" != "$1" ]
}
intersections_is() {
  [ "$(xdotool search --onlyvisible --name '^Intersections$' 2>/dev/null | head -n 1 || true)" = "$1" ]
}
e2e_menu_key alt+c
e2e_key s
options=$(e2e_wait_window "^Intersections$")
e2e_wait_settled
e2e_type "x+0*(1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19)"
e2e_key Tab
e2e_type "1+0*(1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19)"
e2e_key Return
e2e_wait_until "the intersections were not shown" intersections_other_than "$options"
e2e_wait_settled
e2e_key Escape
e2e_wait_until "Esc did not go back from the results to the Intersections dialog" intersections_is "$options"
e2e_wait_settled
e2e_key Escape
e2e_wait_window_gone "^Intersections$"
e2e_wait_settled
# Opened again: Y1(x)= has the focus, its whole text selected; Y2(x)=, whose text the program set,
# shows its start as it shows after Tab into it, Home and Tab out of it.
e2e_menu_key alt+c
e2e_key s
options=$(e2e_wait_window "^Intersections$")
e2e_wait_settled
e2e_window_geometry "$options"
field="262x15+$((X + 59))+$((Y + 39))"
shown=$(field_sum intersections.png)
e2e_key Tab
e2e_wait_settled
e2e_key Home
e2e_wait_settled
e2e_key Tab
e2e_wait_settled
[ "$(field_sum intersections-after-home.png)" = "$shown" ] ||
  e2e_fail "the Y2(x)= field showed other than its start (compare intersections.png with intersections-after-home.png)"
e2e_key Escape
e2e_wait_window_gone "^Intersections$"
curvella_exit
