#!/usr/bin/env bash
# Printing on a real X server without a printer: the page goes into a PDF file; in black and white
# the document's coloured background is white on paper and nothing is coloured, and the document
# saved after printing is the document saved before. Arguments: the program, the probe.
source "$(dirname "$0")/shell-lib.sh"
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

save_as() {
  local dialog
  dialog=$(e2e_open_dialog "$wid" "^Save" alt+f a)
  e2e_key ctrl+a
  e2e_type "$E2E_TMP/$1"
  e2e_key Return
  e2e_wait_window_gone "^Save"
  e2e_wait_for_file "$1"
}

save_as before.cvg
dialog=$(e2e_open_dialog "$wid" "^Print Graphs$" ctrl+p)
e2e_key space
e2e_key Return
e2e_wait_window_gone "^Print Graphs$"
dialog=$(e2e_wait_window "^Print to File$")
e2e_activate "$dialog"
e2e_type "$E2E_TMP/page"
e2e_key Return
e2e_wait_for_file page.pdf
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
