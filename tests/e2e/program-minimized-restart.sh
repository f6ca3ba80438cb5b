#!/usr/bin/env bash
# The maximised main window minimised and restored from the task bar comes back maximised; minimised
# again and closed from the task bar, it shows minimised at the next start, and restored from the task
# bar it comes back maximised over the work area, laid out at that size, with its normal place kept for
# a restore by its title bar. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The main window's normal place at a first start: a frame of 620 x 400 centred on the 1280 x 800
# screen, its client area 4 and 23 pixels inside it.
normal="334 223 612 373"

maximized() {
  local state
  state=$(xprop -id "$MAIN" _NET_WM_STATE 2>/dev/null || true)
  [[ "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* && "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* ]]
}
# Maximised over the whole work area below the title bar, and the document's bottom right painted.
covers_work_area() {
  ! curvella_minimized && maximized || return 1
  e2e_window_geometry "$MAIN"
  ((X == 0 && WIDTH == 1280 && Y + HEIGHT == 800)) &&
    [ "$(e2e_pixel "$(e2e_screenshot restored.png)" $((X + WIDTH - 60)) $((Y + HEIGHT - 60)))" != "#000000" ]
}
at_normal_place() {
  e2e_window_geometry "$MAIN"
  [ "$X $Y $WIDTH $HEIGHT" = "$normal" ]
}
# A click on the task bar's entry of the minimised window: the window manager restores and activates it.
restore() {
  e2e_activate "$MAIN"
  e2e_wait_until "the main window restored from the task bar does not cover the work area maximised ($1)" \
    covers_work_area
  e2e_wait_settled
  covers_work_area || e2e_fail "the restored main window left the maximised state for $X $Y $WIDTH $HEIGHT ($1)"
}
# The main window of a start that shows it minimised: no visible window to wait for.
wait_minimized_main() {
  local deadline wid
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    for wid in $(xdotool search --name '^Curvella - \[Untitled1\.cvg\]$' 2>/dev/null || true); do
      if curvella_minimized "$wid"; then
        MAIN=$wid
        return 0
      fi
    done
    e2e_running "$E2E_PROGRAM_PID" || e2e_fail "the program ended: $(tail -n 20 "$E2E_TMP/program.log")"
    sleep 0.1
  done
  e2e_screenshot not-minimized.png >/dev/null
  e2e_fail "the next start does not show the main window minimised (see not-minimized.png)"
}

curvella_start_maximized
curvella_minimize
restore "in the same run"
curvella_minimize
# The task bar's Close: the window manager asks the window to close.
wmctrl -i -c "$MAIN" || e2e_fail "the main window could not be asked to close"
e2e_wait_exit

e2e_start_program "$CURVELLA_PROGRAM"
wait_minimized_main
e2e_wait_settled
curvella_minimized || e2e_fail "the main window of the next start did not stay minimised"
restore "at the next start"

# Its normal place is the one it had before it was maximised.
e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
e2e_wait_until "a double click on the title bar did not restore the main window" eval '! maximized'
e2e_wait_until "the restored main window is not at its normal place $normal (x y width height)" at_normal_place
curvella_exit
