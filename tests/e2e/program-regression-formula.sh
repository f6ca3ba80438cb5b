#!/usr/bin/env bash
# The formula Regression shows draws the least-squares fit: on a document whose table holds noisy
# values over the years 1990..2012, Calculus > Regression with the polynomial of degree 5 (typed into
# n= and taken with Enter) shows a formula that a person copies from the Y(x)= field; evaluated by the
# program's formula engine at the table's x it lies within a millionth of the spread of y of the exact
# least-squares fit (computed outside the program, tests/data/regression). Degree 7 then, which only
# powers of x less a round number near the middle of the years draw, is written so and draws its fit.
# Arguments: the program, the table tool.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
TABLE=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"
command -v xclip >/dev/null 2>&1 || e2e_fail "xclip is not installed (run scripts/install-deps.sh)"

rows="$(cd "$(dirname "$0")/../data/regression" && pwd)/NoisyYearsDegree5.txt"
"$TABLE" make "$rows" "$E2E_TMP/Years.cvg" || e2e_fail "the table document was not written"
curvella_start "$E2E_TMP/Years.cvg"
curvella_wait_caption '^Curvella - \[Years\.cvg\]$'
e2e_wait_settled

# Calculus > Regression on the document's table graph; Tab past the regression types to n=, 5 and Enter
# choose the polynomial of degree 5; Tab to Y(x)=, which selects its whole text, and Ctrl+C.
e2e_menu_key alt+c
e2e_key r
regression=$(e2e_wait_window "^Regression$")
e2e_activate "$regression"
e2e_wait_settled
e2e_key Tab Tab
e2e_wait_settled
e2e_type 5
e2e_key Return
e2e_wait_settled
e2e_screenshot degree-5.png >/dev/null
e2e_key Tab
e2e_wait_settled
e2e_key ctrl+c
clipboard() {
  formula=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ -n "$formula" ]
}
e2e_wait_until "the Y(x)= field's text is on the clipboard" clipboard
e2e_log "Y(x)=$formula"
[[ "$formula" == *"*x^5"* ]] || e2e_fail "the copied formula is not of degree 5: $formula (see degree-5.png)"
check=$("$TABLE" check "$rows" "$formula") ||
  e2e_fail "the formula does not draw the fit: $check: $formula (see degree-5.png)"
e2e_log "$check"

# Degree 7, which powers of x cannot draw over the years: Shift+Tab back to n=, 7 and Enter, Tab to
# Y(x)= and Ctrl+C. The formula is written in powers of (x-2001) and draws the exact fit of degree 7.
e2e_key shift+Tab
e2e_wait_settled
e2e_type 7
e2e_key Return
e2e_wait_settled
e2e_screenshot degree-7.png >/dev/null
e2e_key Tab
e2e_wait_settled
e2e_key ctrl+c
seventh() {
  formula=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ "$formula" == *"^7"* ]]
}
e2e_wait_until "the degree-7 formula is on the clipboard" seventh
e2e_log "Y(x)=$formula"
[[ "$formula" == *"*(x-2001)^7"* ]] || e2e_fail "the copied formula is not in powers of (x-2001): $formula (see degree-7.png)"
rows7="$(dirname "$rows")/NoisyYearsDegree7.txt"
check=$("$TABLE" check "$rows7" "$formula") ||
  e2e_fail "the degree-7 formula does not draw the fit: $check: $formula (see degree-7.png)"
e2e_log "$check"

e2e_key Escape
e2e_wait_window_gone "^Regression$"
curvella_exit
