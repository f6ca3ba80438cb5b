#!/usr/bin/env bash
# A main window whose native window another program destroys (xdotool windowclose) while its document
# is modified: the program asks whether to save the document, and Cancel brings the main window back in
# the state it had: maximised (by the window manager, painted), minimised (and maximised once it is
# restored), or restored at its place. It takes keys at once (Ctrl+N, a key the program handles, opens
# a new document; Alt+F4 asks again, No ends the program), and the next start shows the state stored at
# that exit. A floating toolbar destroyed so, which has no close box of the window manager's, comes back
# where it was, painted, and its buttons work.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# A graph y=x makes the document modified.
modify() {
  e2e_wait_settled
  e2e_activate "$MAIN"
  e2e_menu_key alt+g
  e2e_key a
  e2e_wait_window "^Add Graph$" >/dev/null
  e2e_wait_settled
  e2e_type x
  e2e_key Return
  e2e_wait_window_gone "^Add Graph$"
  e2e_wait_settled
}

# The window manager's state of the window (_NET_WM_STATE and WM_STATE).
wm_state() {
  xprop -id "$1" _NET_WM_STATE WM_STATE 2>/dev/null | tr '\n' ' ' || true
}

# The main window's native window destroyed; Esc cancels the question whether to save. The main window
# is the window captioned so that the window manager holds in the state named by the pattern (it may
# not be mapped); sets MAIN to it.
destroy_and_cancel() {
  local state=$1 deadline wid
  xdotool windowclose "$MAIN" || e2e_fail "xdotool windowclose $MAIN"
  e2e_wait_window "^Confirm$" >/dev/null
  e2e_wait_settled
  e2e_key Escape
  e2e_wait_window_gone "^Confirm$"
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    for wid in $(xdotool search --name "^Curvella - " 2>/dev/null || true); do
      if [[ "$(wm_state "$wid")" =~ $state ]]; then
        MAIN=$wid
        return 0
      fi
    done
    sleep 0.1
  done
  e2e_screenshot cancelled.png >/dev/null
  e2e_fail "after Cancel no main window is in the state \"$state\" (see cancelled.png)"
}

# The main window takes the keys at once, activated by no one: Ctrl+N, a key the program alone handles
# (Alt+F4 may be the window manager's), opens the document Untitled2.
expect_keys() {
  e2e_wait_settled
  e2e_key ctrl+n
  curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'
}

# The exit by keys: Alt+F4 asks whether to save, No ends the program.
exit_without_saving() {
  e2e_wait_settled
  e2e_key alt+F4
  e2e_wait_window "^Confirm$" >/dev/null
  e2e_wait_settled
  e2e_key n
  e2e_wait_exit
}

# The document fills the maximised window: painted white to its bottom right, the graph's green there.
# The window's place is read once the program and the window manager have settled.
expect_painted() {
  local shot
  e2e_wait_settled
  curvella_wait_maximized
  shot=$(e2e_screenshot "$1")
  e2e_expect_pixel "$shot" $((X + WIDTH - 60)) $((Y + HEIGHT - 80)) "#FFFFFF"
  count=$(curvella_plot_count "$shot" "#008000")
  ((count > 300)) || e2e_fail "the graph is not drawn in $1 ($count pixels of it in the window at $X $Y $WIDTH $HEIGHT)"
}

# Maximised.
curvella_start_maximized
modify
destroy_and_cancel "window state: Normal"
expect_painted maximized.png
expect_keys
exit_without_saving

# The stored state is maximised. Minimised from there: it comes back minimised, and maximised when it
# is restored.
curvella_start_maximized
modify
xdotool windowminimize --sync "$MAIN" || e2e_fail "xdotool windowminimize $MAIN"
destroy_and_cancel "_NET_WM_STATE_HIDDEN.*window state: Iconic"
[[ "$(wm_state "$MAIN")" == *_NET_WM_STATE_MAXIMIZED_VERT* ]] ||
  e2e_fail "the minimised main window came back without its maximised state: $(wm_state "$MAIN")"
e2e_activate "$MAIN"
e2e_wait_until "the minimised main window was not restored" \
  eval '[[ "$(wm_state "$MAIN")" == *"window state: Normal"* ]] && xwininfo -id "$MAIN" | grep -q IsViewable'
expect_painted restored-from-minimized.png

# Restored by a double click on the title bar, at its normal place: it comes back there.
e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
e2e_wait_until "a double click on the title bar did not restore the main window" \
  eval '[[ "$(wm_state "$MAIN")" != *_NET_WM_STATE_MAXIMIZED* ]]'
e2e_wait_settled
e2e_window_geometry "$MAIN"
((WIDTH < 1000)) || e2e_fail "a double click on the title bar did not restore the main window ($WIDTH wide)"
normal="$X $Y $WIDTH $HEIGHT"
destroy_and_cancel "window state: Normal"
e2e_wait_settled
e2e_window_geometry "$MAIN"
[ "$X $Y $WIDTH $HEIGHT" = "$normal" ] ||
  e2e_fail "the restored main window came back at $X $Y $WIDTH $HEIGHT, not at $normal (x y width height)"
[[ "$(wm_state "$MAIN")" != *_NET_WM_STATE_MAXIMIZED* ]] || e2e_fail "the restored main window came back maximised"
expect_keys
exit_without_saving

# The stored state is the restored one, at its place.
curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_window_geometry "$MAIN"
[ "$X $Y $WIDTH $HEIGHT" = "$normal" ] || e2e_fail "the next start shows the main window at $X $Y $WIDTH $HEIGHT, not at $normal"

# Maximised again by a double click on its title bar; the Standard toolbar's grab bar, at the left end
# of the second bar row, dragged over the plot.
e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
curvella_wait_maximized
e2e_wait_settled
curvella_wait_maximized
e2e_drag $((X + 3)) $((Y + 35)) $((X + 400)) $((Y + 350)) 12 0.5
bar=$(e2e_wait_window '^Standard$')
e2e_wait_settled
e2e_window_geometry "$bar"
floating="$X $Y $WIDTH $HEIGHT"
bar_sum=$(curvella_window_sum "$(e2e_screenshot floating.png)" "$bar")
xdotool windowclose "$bar" || e2e_fail "xdotool windowclose $bar"
back_at_its_place() {
  local wid
  wid=$(xdotool search --onlyvisible --name '^Standard$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && [ "$wid" != "$bar" ] || return 1
  e2e_window_geometry "$wid"
  [ "$X $Y $WIDTH $HEIGHT" = "$floating" ] && bar=$wid
}
e2e_wait_until "the destroyed floating toolbar did not come back at $floating" back_at_its_place
e2e_wait_settled
[ "$(curvella_window_sum "$(e2e_screenshot floating-again.png)" "$bar")" = "$bar_sum" ] ||
  e2e_fail "the floating toolbar shows other than before it was destroyed (see floating.png and floating-again.png)"
# Its first button, New.
e2e_window_geometry "$bar"
e2e_click $((X + 17)) $((Y + 30))
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'
curvella_exit
