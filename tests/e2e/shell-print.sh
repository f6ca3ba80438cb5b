#!/usr/bin/env bash
# Printing on a real X server without a printer: the page goes into a PDF file; in black and white
# the document's coloured background is white on paper and nothing is coloured, and the document
# saved after printing is the document saved before. Arguments: the program, the probe.
source "$(dirname "$0")/lib.sh"
program=$1
probe=$2
command -v pdftoppm >/dev/null || e2e_fail "pdftoppm is not installed (run scripts/install-deps.sh)"

e2e_setup
cd "$E2E_TMP"
# No print system: only the PDF file entry is there.
export CUPS_SERVER="$E2E_TMP/no-print-system"
"$probe" sample sample.cvg || e2e_fail "cannot write the sample document"
e2e_start_program "$program" "$E2E_TMP/sample.cvg"
wid=$(e2e_wait_window "^Curvella - \[sample.cvg\]$")
e2e_activate "$wid"
sleep 1

save_as() {
  e2e_activate "$wid"
  e2e_key alt+f a
  local dialog
  dialog=$(e2e_wait_window "^Save")
  e2e_activate "$dialog"
  e2e_key ctrl+a
  e2e_type "$E2E_TMP/$1"
  e2e_key Return
  e2e_wait_window_gone "^Save"
  for ((i = 0; i < 50; i++)); do [ -f "$1" ] && break; sleep 0.1; done
  [ -f "$1" ] || e2e_fail "no $1"
}

save_as before.cvg
e2e_activate "$wid"
e2e_key ctrl+p
dialog=$(e2e_wait_window "^Print Graphs$")
e2e_activate "$dialog"
e2e_key space
e2e_key Return
e2e_wait_window_gone "^Print Graphs$"
dialog=$(e2e_wait_window "^Print to File$")
e2e_activate "$dialog"
e2e_type "$E2E_TMP/page"
e2e_key Return
for ((i = 0; i < 100; i++)); do [ -s page.pdf ] && break; sleep 0.1; done
[ -s page.pdf ] || e2e_fail "no page.pdf"
sleep 0.5
save_as after.cvg
cmp -s before.cvg after.cvg || e2e_fail "the document changed while it was printed"

# The first page at 30 pixels per inch: the background just inside the half-inch margins is white,
# the plot is there, and nothing has colour.
pdftoppm -r 30 -png -f 1 -l 1 -singlefile page.pdf page || e2e_fail "pdftoppm cannot read page.pdf"
e2e_expect_pixel page.png 20 20 "#FFFFFF"
mean=$(convert page.png -colorspace gray -format "%[fx:mean]" info:)
awk -v m="$mean" 'BEGIN { exit !(m < 0.999) }' || e2e_fail "the page is blank"
saturation=$(convert page.png -colorspace HSL -channel G -separate -format "%[fx:maxima]" info:)
awk -v s="$saturation" 'BEGIN { exit !(s < 0.1) }' || e2e_fail "the black-and-white page has colour ($saturation)"
