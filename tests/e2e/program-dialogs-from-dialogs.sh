#!/usr/bin/env bash
# The toolkit's dialogs opened from one of the program's dialogs take the mouse as every dialog does.
# Save As Picture > Browse...: a double click enters a folder, a click in the name field and a click on
# Save choose the file, and the picture is written there. Document Properties > Legend > Font...: a
# click on a style shows it chosen and a click on Cancel closes the font dialog; a click on Cancel then
# closes Document Properties. Argument: the program.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The file dialog starts in the program's current folder, which holds one folder.
mkdir -p "$E2E_TMP/pictures/sub"
cd "$E2E_TMP/pictures"
curvella_start
curvella_wait_maximized

# The dialog's window among those of a title: the one that is not the given window.
other_window() {
  local pattern=$1 except=$2 deadline wid
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    for wid in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true); do
      [ "$wid" != "$except" ] && echo "$wid" && return 0
    done
    sleep 0.1
  done
  e2e_fail "no second window \"$pattern\" within $E2E_WAIT s"
}

# A fingerprint of a part of the screen.
area_sum() {
  convert "$(e2e_screenshot "$1")" -crop "$2" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

e2e_log "Save As Picture > Browse..."
form=$(e2e_open_dialog "$MAIN" "^Save As Picture$" alt+f u)
e2e_window_geometry "$form"
# Browse...: 255, 136 (75 by 25) in the form's client area.
e2e_click $((X + 292)) $((Y + 148))
files=$(other_window "^Save As Picture$" "$form")
e2e_window_geometry "$files"
# The list's first entry, the folder "sub": a double click enters it.
e2e_double_click $((X + 141)) $((Y + 71))
e2e_wait_settled
# The name field, then Save at the bottom right.
e2e_click $((X + 420)) $((Y + HEIGHT - 53))
e2e_type "clicked"
e2e_click $((X + WIDTH - 45)) $((Y + HEIGHT - 53))
e2e_wait_until "the file dialog stays open after a click on Save (see stuck.png)" \
  bash -c "! xdotool search --onlyvisible --name '^Save As Picture$' | grep -qx '$files'"
e2e_window_geometry "$form"
# OK: 174, 170 (75 by 25).
e2e_click $((X + 211)) $((Y + 182))
e2e_wait_gone_or_show "^Save As Picture$"
e2e_wait_for_file "$E2E_TMP/pictures/sub/clicked.bmp"

e2e_log "Document Properties > Legend > Font..."
props=$(e2e_open_dialog "$MAIN" "^Document Properties$" alt+g d)
e2e_window_geometry "$props"
# The tree's entry Legend, then the page's Font... button.
e2e_click $((X + 69)) $((Y + 137))
e2e_wait_settled
e2e_click $((X + 203)) $((Y + 241))
fonts=$(e2e_wait_window "^Select Font$")
e2e_window_geometry "$fonts"
# The style field shows the style chosen in the list below it.
style="120x16+$((X + 262))+$((Y + 28))"
before=$(area_sum styles-before.png "$style")
e2e_click $((X + 275)) $((Y + 53))
style_changed() {
  [ "$(area_sum styles-after.png "$style")" != "$before" ]
}
e2e_wait_until "a click on a style does not choose it (see styles-after.png)" style_changed
# Cancel at the bottom right.
e2e_click $((X + 450)) $((Y + 337))
e2e_wait_window_gone "^Select Font$"
e2e_window_geometry "$props"
# Cancel: 400, 360 (75 by 25) in a client area of 729 by 392: the dialog takes the mouse again.
e2e_click $((X + WIDTH - 729 + 437)) $((Y + HEIGHT - 392 + 371))
e2e_wait_window_gone "^Document Properties$"

curvella_exit
