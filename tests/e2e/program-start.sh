#!/usr/bin/env bash
# The program started with a document: a name with a blank is one name, quoted or not (the whole rest
# of the command line), the window caption shows it and it joins the recent files by its full path; a
# damaged file shows its warning and leaves neither a window nor a recent file; the arrow of Open lists
# the recent files. Arguments: the program, the document reader.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_DOCUMENT_INFO=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

folder="$E2E_TMP/My graphs"
mkdir -p "$folder"
cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$folder/Three graphs.cvg"
printf 'This text is not a document of any kind.\n' >"$folder/damaged.cvg"

curvella_start "$folder/Three graphs.cvg"
curvella_wait_caption '^Curvella - \[Three graphs\.cvg\]$'
# The untouched first document gave way: one document window, in the Window menu's list too.
[ -z "$(xdotool search --name 'Untitled1' 2>/dev/null || true)" ] || e2e_fail "Untitled1.cvg is still open"
curvella_exit
[ "$(stored_recent_files)" = "$folder/Three graphs.cvg" ] ||
  e2e_fail "recent files: \"$(stored_recent_files)\""

# The same name typed without quotes comes as three arguments: the whole rest of the command line is
# still the one name.
curvella_start "$E2E_TMP/My" "graphs/Three" "graphs.cvg"
curvella_wait_caption '^Curvella - \[Three graphs\.cvg\]$'
curvella_exit
[ "$(stored_recent_files)" = "$folder/Three graphs.cvg" ] ||
  e2e_fail "recent files after the unquoted name: \"$(stored_recent_files)\""

# The arrow part of Open on the Standard toolbar, clicked with the mouse, drops down the recent files (a
# menu window, not the Open dialog); the entry chosen there opens.
curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_window_geometry "$MAIN"
# The arrow at the right of the Open button, below the menu bar.
e2e_opens_menu e2e_click $((X + 58)) $((Y + 34))
[ -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null || true)" ] ||
  e2e_fail "the arrow of Open opened the Open dialog"
e2e_key Down Return
curvella_wait_caption '^Curvella - \[Three graphs\.cvg\]$'
curvella_exit

# The warning is modal and may come before the main window could take the focus: wait for it first.
e2e_start_program "$CURVELLA_PROGRAM" "$folder/damaged.cvg"
warning=$(e2e_wait_window "^Error$")
e2e_activate "$warning"
e2e_screenshot damaged.png >/dev/null
e2e_key Return
e2e_wait_window_gone "^Error$"
MAIN=$(e2e_wait_window "^Curvella - ")
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
[ -z "$(xdotool search --name 'damaged' 2>/dev/null || true)" ] || e2e_fail "a window of the damaged file stayed"
curvella_exit
[ "$(stored_recent_files)" = "$folder/Three graphs.cvg" ] ||
  e2e_fail "the damaged file joined the recent files: \"$(stored_recent_files)\""
