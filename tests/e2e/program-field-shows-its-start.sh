#!/usr/bin/env bash
# A single-line field whose text the program sets shows that text from its first character: in
# Regression with Best Fit Curve the fitted formula of degree 7 is longer than the Y(x)= field, and the
# field shows its start (its sign and first coefficient) as it shows after a click into it, Home and
# Tab. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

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
e2e_key Escape
e2e_wait_window_gone "^Regression$"
curvella_exit
