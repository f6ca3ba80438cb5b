#!/usr/bin/env bash
# The label properties dialog on a label of 10 MB (one line of "W"): a double click on the label
# opens the dialog at once, the program is idle while it is open with its caret blinking, and OK after
# ticking "Transparent" keeps the label's whole text and makes the label transparent.
# Arguments: the program, the document reader.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_DOCUMENT_INFO=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"
# The caret blinks, as on a desktop: each blink repaints the line it stands in.
unset CURVELLA_NO_CARET_BLINK

document="$E2E_TMP/Long label.cvg"
gunzip -c "$CURVELLA_DOCUMENTS/LongLabel.cvg.gz" >"$document"
before=$(document_info "$document")
read -r _ length hash _ transparent < <(grep '^label ' <<<"$before")
((length == 10000000 && transparent == 0)) || e2e_fail "the fixture document changed: $before"

curvella_start_laid_out "$document"
curvella_wait_caption '^Curvella - \[Long label\.cvg\]$'
e2e_wait_settled

# The label's top left corner stands where the axes cross, in the middle of the plot: its first line
# runs right from there, just below the horizontal axis, the first black row of the plot's column a
# quarter of its width from the left.
shot=$(e2e_screenshot document.png)
axis=$(convert "$shot" -crop "1x$((HEIGHT - 130))+$((X + 240 + (WIDTH - 240) / 4))+$((Y + 100))" +repage txt:- |
  awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')
[ -n "$axis" ] || e2e_fail "no horizontal axis in the plot (see document.png)"
e2e_double_click $((X + 240 + (WIDTH - 240) / 2 + 40)) $((Y + 100 + axis + 6))
dialog=$(e2e_wait_window "^Label Properties$")
e2e_wait_settled
e2e_screenshot dialog.png >/dev/null
use=$(e2e_cpu_percent "$E2E_PROGRAM_PID" 3)
((use <= E2E_IDLE_PERCENT)) || e2e_fail "the program uses $use % of a processor while the dialog is open"

# "Transparent" ticked, then OK: the check box at 158, 163 (100 by 17) from the client area's top left,
# the OK button at 157, 208 (75 by 25) in a client area of 321 by 241, from its bottom right.
e2e_window_geometry "$dialog"
e2e_click $((X + WIDTH - 321 + 166)) $((Y + 171))
e2e_click $((X + WIDTH - 321 + 194)) $((Y + HEIGHT - 241 + 220))
e2e_wait_window_gone "^Label Properties$"

rm -f "$document"
e2e_activate "$MAIN"
e2e_key ctrl+s
e2e_wait_until "the document was not saved" test -s "$document"
e2e_wait_settled
after=$(document_info "$document")
read -r _ savedLength savedHash _ savedTransparent < <(grep '^label ' <<<"$after")
[ "$savedLength $savedHash" = "$length $hash" ] ||
  e2e_fail "the label's text was not kept whole: $savedLength bytes, expected $length"
((savedTransparent == 1)) || e2e_fail "the label is not transparent: $after"
curvella_exit
