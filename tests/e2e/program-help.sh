#!/usr/bin/env bash
# Help on a real X server, with a stand-in for the desktop's opener (xdg-open) first on PATH that
# records every address it is given: Help > Contents opens the front page of the pages beside the
# program, F1 in the Value Table dialog and the Help button of the Options dialog open their pages,
# each once. Started again with no opener on PATH, Help > Contents explains what is missing and opens
# nothing. Argument: the program.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

pages="$(realpath "$(dirname "$CURVELLA_PROGRAM")")/Quadrel"
[ -f "$pages/index.htm" ] || e2e_fail "no help pages beside the program in $pages"
opened="$E2E_TMP/opened.txt"
mkdir -p "$E2E_TMP/bin" "$E2E_TMP/no-opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"

# Waits until the stand-in has recorded the expected pages, one address per line, and nothing else.
expect_opened() {
  local expected deadline
  expected=$(printf 'file://%s\n' "$@")
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ -f "$opened" ] && [ "$(cat "$opened")" = "$expected" ] && return 0
    sleep 0.1
  done
  e2e_fail "the opener was given \"$(cat "$opened" 2>/dev/null)\", expected \"$expected\""
}

# Starts the program with the given PATH and waits for its first document.
start_with_path() {
  e2e_start_program env PATH="$1" "$CURVELLA_PROGRAM"
  MAIN=$(e2e_wait_window "^Curvella - ")
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
}

start_with_path "$E2E_TMP/bin:$PATH"

# Help > Contents: the front page.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_menu_key alt+h
e2e_key Return
expect_opened "$pages/index.htm"

# F1 in the Value Table dialog: the page of its help context.
table=$(e2e_open_dialog "$MAIN" '^Value Table$' alt+c v)
e2e_key F1
expect_opened "$pages/index.htm" "$pages/Dialogs/Value_Table.htm"
e2e_activate "$table"
e2e_key Escape
e2e_wait_window_gone '^Value Table$'

# The Help button of the Options dialog (75 x 25 pixels at 215, 181 of its client area).
options=$(e2e_open_dialog "$MAIN" '^Options$' alt+e o)
e2e_window_geometry "$options"
e2e_click $((X + 252)) $((Y + 193))
expect_opened "$pages/index.htm" "$pages/Dialogs/Value_Table.htm" "$pages/Dialogs/Options.htm"
e2e_activate "$options"
e2e_key Escape
e2e_wait_window_gone '^Options$'
curvella_exit

# No opener anywhere on PATH: the explanation instead, and nothing opened.
start_with_path "$E2E_TMP/no-opener"
e2e_open_dialog "$MAIN" '^Curvella Help$' alt+h Return >/dev/null
e2e_screenshot help-error.png >/dev/null
e2e_key Return
e2e_wait_window_gone '^Curvella Help$'
expect_opened "$pages/index.htm" "$pages/Dialogs/Value_Table.htm" "$pages/Dialogs/Options.htm"
curvella_exit
