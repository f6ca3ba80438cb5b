#!/usr/bin/env bash
# The library's window search and activation on a real X server, with a hint of the harness window's
# title shown first (a toolbar button's hint bears the title of the dialog the button opens, and may
# show while that dialog comes up): the search finds the window the window manager manages, its
# activation gives it the keys, the activation of the hint, which never becomes active, fails, also
# when the wait is longer than xdotool's own tries last, and the window is gone once it hides, the
# hint still shown. Argument: the harness program.
source "$(dirname "$0")/lib.sh"
program=$1
title="Curvella E2E Harness"

e2e_setup
e2e_start_program "$program" --output "$E2E_TMP/out.txt" --hint "$title"

# The hint: the visible window of that title that bypasses the window manager.
shown_hint() {
  e2e_windows_named "^$title\$" bypassing
}
hint_shown() {
  [ -n "$(shown_hint)" ]
}
e2e_wait_until "the harness showed no hint" hint_shown
hint=$(shown_hint)

wid=$(e2e_wait_window "^$title\$")
[ "$wid" != "$hint" ] || e2e_fail "the search for the window found its hint"
e2e_activate "$wid"

# xdotool's --sync gives up after about 15 s of tries and then reports success: a longer wait must
# still fail.
if (E2E_WAIT=20 e2e_activate "$hint") 2>"$E2E_TMP/hint-activation.log"; then
  e2e_fail "the hint counted as activated"
fi
grep -q "was not active within 20 s" "$E2E_TMP/hint-activation.log" ||
  e2e_fail "the hint's activation failed otherwise: $(cat "$E2E_TMP/hint-activation.log")"

# F3 hides the harness window (the program goes on and is stopped at the end).
e2e_key F3
e2e_wait_window_gone "^$title\$"
[ "$(shown_hint)" = "$hint" ] || e2e_fail "the hint went with the window"
