#!/usr/bin/env bash
# Esc stops a long computation: a document of twelve circles whose formulas take many seconds to
# compute is opened with File > Open; while the status bar shows the computation's progress ("Graph N
# 1: 0%" and on), the Edit menu is clicked, Ctrl+O typed and then Esc, once each. The click and the
# shortcut are discarded (no menu, no Open dialog afterwards), Esc brings "Ready" back within 5 s (the
# delay is logged), and the graphs after the interrupted one stay without points: the last circle
# (red) is never drawn. Arguments: the program, the probe.
source "$(dirname "$0")/shell-lib.sh"
CURVELLA_PROGRAM=$1
probe=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# Circles of radius n/2; a hundred negligible sine terms make each take seconds on every core.
formula="x^2+y^2-({n}/2)^2"
for k in $(seq 1 100); do formula+="+sin(x*y+$k)/1000000000"; done
"$probe" equations "$E2E_TMP/circles.cvg" 12 200 "=0" "$formula" || e2e_fail "cannot write the document"

curvella_start_laid_out
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_window_geometry "$MAIN"
main_x=$X
main_y=$Y
ready=$(curvella_screen_status_sum)
[ "$(curvella_status_sum "$(e2e_screenshot ready.png)")" = "$ready" ] || e2e_fail "the two looks at the status bar differ"

dialog=$(e2e_open_dialog "$MAIN" "^Open" ctrl+o)
e2e_type "$E2E_TMP/circles.cvg"
e2e_key Return
e2e_wait_window_gone "^Open"

# The computation's progress replaces "Ready".
progress_shown() {
  [ "$(curvella_screen_status_sum)" != "$ready" ]
}
e2e_wait_until "the status bar shows no progress" progress_shown
e2e_click $((main_x + 50)) $((main_y + 11))
e2e_key ctrl+o
e2e_key Escape
pressed=$(date +%s%N)

# "Ready" again: the computation ended. A look at the screen takes a while on a loaded machine, and
# the moment it catches lies within it: "Ready" came after the start of the last look that did not see
# it and before the end of the first look that did. It came too late when a look begun more than 5 s
# after Esc still did not see it.
since_escape() {
  echo $((($(date +%s%N) - pressed) / 1000000))
}
not_ready_at=0
ready_shown() {
  local start
  start=$(since_escape)
  [ "$(curvella_screen_status_sum)" = "$ready" ] && return 0
  not_ready_at=$start
  return 1
}
e2e_wait_until "the status bar does not say \"Ready\" after Esc" ready_shown
ready_at=$(since_escape)
e2e_log "Esc to \"Ready\": more than $not_ready_at ms, at most $ready_at ms"
((not_ready_at <= 5000)) || e2e_fail "the status bar did not say \"Ready\" $not_ready_at ms after Esc, more than 5 s"

E2E_WAIT=60 e2e_wait_settled
curvella_wait_caption '^Curvella - \[circles\.cvg\]$'
[ -z "$(xdotool search --onlyvisible --name "^Open" 2>/dev/null || true)" ] ||
  e2e_fail "Ctrl+O typed during the computation opened the Open dialog"
e2e_no_menu || e2e_fail "the click during the computation opened a menu afterwards"
red=$(curvella_plot_count "$(e2e_screenshot interrupted.png)" "#FF0000")
((red == 0)) || e2e_fail "the last graph was drawn ($red red pixels): the computation was not interrupted"
curvella_exit
