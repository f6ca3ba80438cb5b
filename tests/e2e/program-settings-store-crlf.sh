#!/usr/bin/env bash
# A settings store whose lines end in CR LF (edited on a system that ends lines so) is read as the same
# store ending its lines in LF: a start and an exit write it back, with LF as before, as they write
# back the store with LF, line for line. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The store a start with a document and an exit write.
curvella_start "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
curvella_wait_caption '^Curvella - \[ThreeGraphs\.cvg\]$'
curvella_exit
cp "$CURVELLA_STORE" "$E2E_TMP/first.txt"
lines=$(wc -l <"$E2E_TMP/first.txt")
((lines > 500)) || e2e_fail "the store holds only $lines lines"

# A start and an exit over that store with LF, then over the same store with CR LF.
start_and_exit() {
  curvella_start_maximized
  e2e_screenshot "$1.png" >/dev/null
  curvella_exit
  cp "$CURVELLA_STORE" "$E2E_TMP/$1.txt"
}
start_and_exit lf
sed 's/$/\r/' "$E2E_TMP/first.txt" >"$CURVELLA_STORE"
start_and_exit crlf
if ! cmp -s "$E2E_TMP/crlf.txt" "$E2E_TMP/lf.txt"; then
  diff "$E2E_TMP/lf.txt" "$E2E_TMP/crlf.txt" >"$E2E_TMP/store.diff" || true
  e2e_fail "the store read with CR LF was written back with $(grep -c '^>' "$E2E_TMP/store.diff") of its $lines lines other than with LF (see store.diff)"
fi
