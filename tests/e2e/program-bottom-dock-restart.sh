#!/usr/bin/env bash
# A panel docked at the bottom of the maximised main window stays above the status bar after a new
# start: the Calculator panel dragged by its caption to the bottom edge, the Graph List to the right
# edge, File > Exit, and the program started again (maximised, as it ended). The status bar is the
# window's bottom row before the exit and after the start, and the window left of the Graph List shows
# what it showed before the exit (the panel that has the focus draws its caption active). Argument: the
# program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_laid_out "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
e2e_wait_settled
rows=$(curvella_left_captions "$(e2e_screenshot panels.png)" | tr '\n' ' ')
[[ "$rows" =~ ^([0-9]+)\ ([0-9]+)\ $ ]] || e2e_fail "the panels' captions are at rows $rows"
list=${BASH_REMATCH[1]} calculator=${BASH_REMATCH[2]}
e2e_drag $((X + 60)) $((Y + calculator)) $((X + WIDTH / 2)) $((Y + HEIGHT - 9)) 8 0.5
e2e_wait_settled
e2e_drag $((X + 60)) $((Y + list)) $((X + WIDTH - 6)) $((Y + HEIGHT / 3)) 8 0.5
e2e_wait_settled

# The status bar's first panel ("Ready") at the window's bottom, and the window left of the Graph List.
layout() {
  local shot
  shot=$(e2e_screenshot "$1.png")
  e2e_window_geometry "$MAIN"
  echo "$(curvella_status_sum "$shot")" \
    "$(convert "$shot" -crop "$((WIDTH - 300))x${HEIGHT}+${X}+${Y}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1)"
}
read -r status window <<<"$(layout before)"
curvella_exit

curvella_start "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
curvella_wait_maximized
e2e_wait_settled
read -r status_after window_after <<<"$(layout after)"
[ "$status_after" = "$status" ] ||
  e2e_fail "the status bar is not the window's bottom row after the new start (see before.png and after.png)"
[ "$window_after" = "$window" ] ||
  e2e_fail "the window shows other than before the exit (see before.png and after.png)"
curvella_exit
