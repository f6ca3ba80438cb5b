#!/usr/bin/env bash
# A printed page shows an inequality's hatch as the screen does: lines on a transparent background, so
# the curve under the hatched disc shows through, in colour (red curve, blue hatch, white between the
# lines) and in black and white (the curve dark wherever the coloured page has it red). Arguments: the
# program, the probe.
source "$(dirname "$0")/shell-lib.sh"
program=$1
probe=$2
command -v pdftoppm >/dev/null || e2e_fail "pdftoppm is not installed (run scripts/install-deps.sh)"

e2e_setup
cd "$E2E_TMP"
# No print system: only the PDF file entry is there.
export CUPS_SERVER="$E2E_TMP/no-print-system"
"$probe" hatched hatched.cvg || e2e_fail "cannot write the hatched document"
e2e_start_program "$program" "$E2E_TMP/hatched.cvg"
wid=$(e2e_wait_window "^Curvella - \[hatched.cvg\]$")

# Prints to a PDF file; "space" first ticks "Black and white only" (it stays ticked afterwards).
print_to() {
  local file=$1 toggle=$2 dialog
  if [ "$toggle" = toggle ]; then
    dialog=$(e2e_open_dialog "$wid" "^Print Graphs$" ctrl+p)
    e2e_key space
  else
    dialog=$(e2e_open_dialog "$wid" "^Print Graphs$" ctrl+p)
  fi
  e2e_key Return
  e2e_wait_window_gone "^Print Graphs$"
  dialog=$(e2e_wait_window "^Print to File$")
  e2e_activate "$dialog"
  e2e_type "$E2E_TMP/$file"
  e2e_key Return
  e2e_wait_for_file "$file.pdf"
}
print_to colour keep
print_to bw toggle

pdftoppm -r 100 -png -f 1 -l 1 -singlefile colour.pdf colour || e2e_fail "pdftoppm cannot read colour.pdf"
pdftoppm -r 100 -png -f 1 -l 1 -singlefile bw.pdf bw || e2e_fail "pdftoppm cannot read bw.pdf"
convert colour.png -depth 8 txt:- | tail -n +2 >colour.txt
convert bw.png -depth 8 txt:- | tail -n +2 >bw.txt

# Lines of the pictures as text: "x,y: (red,green,blue) ...".
# The coloured page: the disc is where the blue hatch is; the red pixels of the rows across its middle
# (the line y=x runs inside the disc there, clear of the axis) are the curve seen through the hatch.
read -r left top right bottom < <(awk -F'[ ,:()]+' '
  { r = $3; g = $4; b = $5 }
  b > 150 && r < 110 && g < 110 {
    if (n++ == 0) { l = $1; t = $2; rr = $1; bb = $2 }
    if ($1 < l) l = $1; if ($1 > rr) rr = $1; if ($2 < t) t = $2; if ($2 > bb) bb = $2 }
  END { print l + 0, t + 0, rr + 0, bb + 0 }' colour.txt)
[ "$right" -gt $((left + 100)) ] && [ "$bottom" -gt $((top + 100)) ] ||
  e2e_fail "no hatched disc on the coloured page ($left $top $right $bottom)"
e2e_log "hatched disc on the page: $left,$top to $right,$bottom"
# Rows from a tenth to four tenths of the disc's height above and below its centre.
awk -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" -F'[ ,:()]+' '
  BEGIN { cy = (t + b) / 2; h = (b - t) / 2 }
  $1 > l && $1 < r && $2 > t && $2 < b {
    red = $3; green = $4; blue = $5
    inner = ($2 - cy) * ($2 - cy) < (0.4 * h) * (0.4 * h) && ($2 - cy) * ($2 - cy) > (0.1 * h) * (0.1 * h)
    if (inner && red > 160 && green < 110 && blue < 110) { rows[$2] = 1; print $1, $2 > "curve.txt" }
    if (inner && !($2 in want)) { want[$2] = 1; wanted++ }
    area++
    if (red > 240 && green > 240 && blue > 240) white++
    if (blue > 150 && red < 110 && green < 110) hatch++
  }
  END {
    missing = 0
    for (y in want) if (!(y in rows)) missing++
    printf "rows %d, rows without the curve %d, white %.2f, hatch %.2f\n", wanted, missing, white / area, hatch / area
    exit !(wanted > 20 && missing == 0 && white / area > 0.5 && hatch / area > 0.03)
  }' colour.txt >colour.result || e2e_fail "coloured page: the curve does not show through the hatch: $(cat colour.result)"
e2e_log "coloured page: $(cat colour.result)"

# The black-and-white page: the same places are dark, and the hatch leaves white between its lines.
awk -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" -F'[ ,:()]+' '
  FNR == NR { curve[$1 "," $2] = 1; n++; next }
  $1 > l && $1 < r && $2 > t && $2 < b {
    grey = ($3 + $4 + $5) / 3
    if (($1 "," $2) in curve) { if (grey < 90) dark++ }
    area++
    if (grey > 240) white++
  }
  END {
    printf "curve pixels dark %d of %d, white %.2f\n", dark, n, white / area
    exit !(n > 0 && dark >= 0.9 * n && white / area > 0.5)
  }' curve.txt bw.txt >bw.result || e2e_fail "black-and-white page: the curve does not show through the hatch: $(cat bw.result)"
e2e_log "black-and-white page: $(cat bw.result)"
