#!/usr/bin/env bash
# The formula Regression shows draws the least-squares fit: on a document whose table holds noisy
# values over the years 1990..2012, Calculus > Regression with the polynomial of degree 5 (typed into
# n= and taken with Enter) shows a formula that a person copies from the Y(x)= field; evaluated by the
# program's formula engine at the table's x it lies within a millionth of the spread of y of the exact
# least-squares fit (computed outside the program, tests/data/regression). Its powers of x would need
# more than twelve digits, so it is written in powers of x less 2001, the middle of the years; so is
# degree 7. Then, after a new start on a document of values exactly on a parabola over Julian days,
# degree 5 gives that parabola exactly, about the middle day, its higher terms 0; shown a second and a
# third time, degree 5 and then degree 2 typed into n= give it again.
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
  local degree=$1 power=$2 rowsFile=$3 shot
  shot="$(basename "$rowsFile" .txt)-degree-$1.png"
  e2e_type "$degree"
  e2e_key Return
  e2e_wait_settled
  e2e_screenshot "$shot" >/dev/null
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
    e2e_fail "the copied formula has no term $power: $formula (see $shot)"
  check=$("$TABLE" check "$rowsFile" "$formula") ||
    e2e_fail "the degree-$degree formula does not draw the fit: $check: $formula (see $shot)"
  e2e_log "$check"
}

# Calculus > Regression on the document's table graph; Tab past the regression types to n=.
open_regression() {
  e2e_menu_key alt+c
  e2e_key r
  regression=$(e2e_wait_window "^Regression$")
  e2e_activate "$regression"
  e2e_wait_settled
  e2e_key Tab Tab
  e2e_wait_settled
}

# The polynomial of degree 5, about 2001.
open_regression
copy_and_check 5 "*(x-2001)^5" "$rows"

# Degree 7: Shift+Tab back to n=. The formula is written in powers of (x-2001) and draws the exact fit
# of degree 7.
e2e_key shift+Tab
e2e_wait_settled
copy_and_check 7 "*(x-2001)^7" "$(dirname "$rows")/NoisyYearsDegree7.txt"

e2e_key Escape
e2e_wait_window_gone "^Regression$"
curvella_exit

# Values exactly on a parabola over the Julian days 2459000.5..2459029.5: degree 5 (the polynomial type
# kept from the first start) is the parabola itself, its coefficients exactly, its higher terms 0.
exact="$(dirname "$rows")/ExactJulianDaysDegree5.txt"
"$TABLE" make "$exact" "$E2E_TMP/Days.cvg" || e2e_fail "the table document was not written"
curvella_start "$E2E_TMP/Days.cvg"
curvella_wait_caption '^Curvella - \[Days\.cvg\]$'
e2e_wait_settled
parabola="-0.01*(x-2459015)^2-0.04*(x-2459015)+4.5225"
open_regression
copy_and_check 5 "0*(x-2459015)^5+0*(x-2459015)^4+0*(x-2459015)^3$parabola" "$exact"
[ "$formula" = "0*(x-2459015)^5+0*(x-2459015)^4+0*(x-2459015)^3$parabola" ] ||
  e2e_fail "the parabola is not written exactly: $formula"
e2e_key Escape
e2e_wait_window_gone "^Regression$"

# Shown a second and a third time by the same keys from the main window, which has the focus again: a
# degree typed into n= replaces the one there, and Y(x)= is the parabola exactly again (the clipboard is
# emptied before each copy, so only the copy of this showing meets the wait).
copy_exactly() {
  local degree=$1 expected=$2 time=$3
  open_regression
  e2e_type "$degree"
  e2e_key Return
  e2e_wait_settled
  e2e_screenshot "days-$time.png" >/dev/null
  printf 'nothing copied' | xclip -selection clipboard
  e2e_key Tab
  e2e_wait_settled
  e2e_key ctrl+c
  copied_exactly() {
    formula=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$formula" = "$expected" ]
  }
  e2e_wait_until "the degree-$degree parabola is on the clipboard the $time time (see days-$time.png)" copied_exactly
  e2e_log "Y(x)=$formula, the $time time"
  e2e_key Escape
  e2e_wait_window_gone "^Regression$"
}
copy_exactly 5 "0*(x-2459015)^5+0*(x-2459015)^4+0*(x-2459015)^3$parabola" second
copy_exactly 2 "$parabola" third
curvella_exit
