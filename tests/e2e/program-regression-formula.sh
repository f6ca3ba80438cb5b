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

# In n= (the focus there), the degree typed and taken with Enter; Tab to Y(x)=, which selects its whole
# text, and Ctrl+C: the copied formula has the power given and draws the exact fit of its rows file.
copy_and_check() {
  local degree=$1 power=$2 rowsFile=$3
  e2e_type "$degree"
  e2e_key Return
  e2e_wait_settled
  e2e_screenshot "degree-$degree.png" >/dev/null
  e2e_key Tab
  e2e_wait_settled
  e2e_key ctrl+c
  copied() {
    formula=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ "$formula" == *"^$degree"* ]]
  }
  e2e_wait_until "the degree-$degree formula is on the clipboard" copied
  e2e_log "Y(x)=$formula"
  [[ "$formula" == *"$power"* ]] ||
    e2e_fail "the copied formula has no term $power: $formula (see degree-$degree.png)"
  check=$("$TABLE" check "$rowsFile" "$formula") ||
    e2e_fail "the degree-$degree formula does not draw the fit: $check: $formula (see degree-$degree.png)"
  e2e_log "$check"
}

# Calculus > Regression on the document's table graph; Tab past the regression types to n=, then the
# polynomial of degree 5, in powers of x.
e2e_menu_key alt+c
e2e_key r
regression=$(e2e_wait_window "^Regression$")
e2e_activate "$regression"
e2e_wait_settled
e2e_key Tab Tab
e2e_wait_settled
copy_and_check 5 "*x^5" "$rows"

# Degree 7, which powers of x cannot draw over the years: Shift+Tab back to n=. The formula is written
# in powers of (x-2001) and draws the exact fit of degree 7.
e2e_key shift+Tab
e2e_wait_settled
copy_and_check 7 "*(x-2001)^7" "$(dirname "$rows")/NoisyYearsDegree7.txt"

e2e_key Escape
e2e_wait_window_gone "^Regression$"
curvella_exit
