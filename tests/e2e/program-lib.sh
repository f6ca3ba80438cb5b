# Helpers of the tests that run the program itself; source after lib.sh and e2e_setup.
#
#   curvella_start [arguments...]      starts the program and waits for its main window (MAIN)
#   curvella_caption                   the main window's caption
#   curvella_wait_caption <pattern>    waits until the caption matches the regular expression
#   curvella_wait_maximized            waits until the main window is maximized; sets X, Y, WIDTH, HEIGHT
#   curvella_restore_filling_screen    restores it and has it fill the screen as a normal window
#   curvella_start_maximized [args...] curvella_start, then waits for the first document's caption, the
#                                      maximized main window (X, Y, WIDTH, HEIGHT) and the settled program
#   curvella_drag_resting x0 y0 x1 y1  drags with the left button in steps and rests before the release
#                                      (a floating bar docks only after the pointer rested over a dock),
#                                      then waits for the program to settle
#   curvella_start_laid_out [args...]  curvella_start and curvella_wait_maximized, then checks that the
#                                      document area reaches the window's bottom right (see there)
#   curvella_open_customize            opens Customize from the toolbars popup of the maximized main
#                                      window's top dock and activates it (CUSTOMIZE); sets X, Y, WIDTH
#                                      and HEIGHT to its client area
#   curvella_exit                      closes the main window with Alt+F4 once the program is idle and
#                                      waits for the end
#   curvella_open_by_keys <file>       Ctrl+O once the program is idle, the file's name typed into the
#                                      Open dialog, and Return
#   curvella_expect_error <message>    shows the error box of that message as the program shows it (the
#                                      message dialog program, CURVELLA_MESSAGE_DIALOG) and keeps the
#                                      fingerprint of what it shows for curvella_close_error
#   curvella_close_error <picture>     waits for the program's error box, takes its picture, fails unless
#                                      it shows what the box of curvella_expect_error showed (its text,
#                                      icon and button), and closes it with Enter
#   curvella_close_start_warning <picture>  after a start that warns before the main window: closes the
#                                      warning as curvella_close_error, waits for the main window (MAIN)
#                                      and fails when another message follows
#   curvella_status_sum <picture>      a fingerprint of the status bar's first panel in the picture
#   curvella_screen_status_sum         the same fingerprint taken from the screen now
#   curvella_plot_count <picture> <colour>  the pixels of the colour in the document's area
#   curvella_left_captions <picture>   the rows of the caption strips of the panels docked at the left
#   curvella_expect_default_layout <picture>  checks that the two panels stand docked at the left
#   stored_recent_files                the recent files in the settings store, one per line
#   document_info <file>               what the document library reads from a document file

CURVELLA_STORE="$CURVELLA_CONFIG_DIR/registry.txt"
# The program's errors about its settings file.
CURVELLA_UNREADABLE_STORE_ERROR="The settings file $CURVELLA_STORE cannot be read. The program uses the default \
settings and does not save over that file: its settings come back once it can be read again."
CURVELLA_UNWRITABLE_STORE_ERROR="The settings file $CURVELLA_STORE cannot be written. The settings of this run \
are lost."
MAIN=""
CUSTOMIZE=""

curvella_start() {
  e2e_start_program "$CURVELLA_PROGRAM" "$@"
  MAIN=$(e2e_wait_window "^Curvella - ")
  e2e_activate "$MAIN"
}

curvella_caption() {
  xdotool getwindowname "$MAIN" 2>/dev/null || true
}

curvella_wait_caption() {
  local pattern=$1 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [[ "$(curvella_caption)" =~ $pattern ]] && return 0
    sleep 0.1
  done
  e2e_fail "the main window's caption is \"$(curvella_caption)\", expected \"$pattern\""
}

# The window manager holds the window maximized (so its title bar offers to restore it) and the window
# fills the screen's width.
curvella_wait_maximized() {
  local deadline state=""
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    state=$(xprop -id "$MAIN" _NET_WM_STATE 2>/dev/null || true)
    e2e_window_geometry "$MAIN"
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* && "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* ]] &&
      ((WIDTH >= 1200)) && return 0
    sleep 0.1
  done
  e2e_fail "the main window is $WIDTH pixels wide and not maximized (the window manager's state: ${state#*= })"
}

# Restores the maximized main window with a double click on its title bar and has the window manager
# place it as a normal window that fills the screen (as a person sizes it by its frame); sets X, Y,
# WIDTH and HEIGHT. For the tests that size the window by its frame.
curvella_restore_filling_screen() {
  local deadline state
  e2e_window_geometry "$MAIN"
  e2e_double_click $((X + WIDTH / 2)) $((Y - 10))
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    state=$(xprop -id "$MAIN" _NET_WM_STATE 2>/dev/null || true)
    [[ "$state" != *_NET_WM_STATE_MAXIMIZED* ]] && break
    sleep 0.1
  done
  [[ "$state" != *_NET_WM_STATE_MAXIMIZED* ]] || e2e_fail "a double click on the title bar did not restore the window"
  # The program puts the restored window in its normal place first.
  e2e_wait_settled
  xdotool windowsize --sync "$MAIN" 1272 773 && xdotool windowmove --sync "$MAIN" 4 23 ||
    e2e_fail "the window manager did not place the restored window"
  e2e_wait_settled
  e2e_window_geometry "$MAIN"
}

curvella_start_maximized() {
  curvella_start "$@"
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  curvella_wait_maximized
  e2e_wait_settled
}

curvella_drag_resting() {
  e2e_drag "$1" "$2" "$3" "$4" 12 0.5
  e2e_wait_settled
}

# The tests that judge the plot need the laid-out window: the document area reaches the bottom right of
# the maximized window (a document window whose client kept its size from before maximizing leaves it
# unpainted black).
curvella_start_laid_out() {
  local deadline shot
  curvella_start "$@"
  curvella_wait_maximized
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    shot=$(e2e_screenshot "start.png")
    [ "$(e2e_pixel "$shot" $((X + WIDTH - 60)) $((Y + HEIGHT - 60)))" != "#000000" ] && return 0
    sleep 0.5
  done
  e2e_fail "the document area is unpainted black at its bottom right: it kept its size from before maximizing"
}

curvella_open_customize() {
  # Customize... is the last row of the toolbars popup of a free place of the top dock: rows of 18
  # pixels from 12 below the click, three toolbars, a separator.
  e2e_opens_menu e2e_click 1000 70 3
  e2e_wait_settled
  e2e_click 1050 $((70 + 12 + 18 * 3 + 10))
  CUSTOMIZE=$(e2e_wait_window "^Customize$")
  e2e_activate "$CUSTOMIZE"
  e2e_window_geometry "$CUSTOMIZE"
  e2e_wait_settled
}

curvella_exit() {
  e2e_wait_settled
  e2e_activate "$MAIN"
  e2e_key alt+F4
  e2e_wait_exit
}

curvella_open_by_keys() {
  e2e_wait_settled
  e2e_key ctrl+o
  e2e_wait_window "^Open$" >/dev/null
  e2e_wait_settled
  e2e_type "$1"
  e2e_key Return
}

# The fingerprint of the client area of a window in a picture.
curvella_window_sum() {
  e2e_window_geometry "$2"
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# The fingerprint of the error box once it shows, active, its picture taken to the file.
curvella_error_sum() {
  local box
  box=$(e2e_wait_window "^Error$")
  e2e_activate "$box"
  e2e_wait_settled
  curvella_window_sum "$(e2e_screenshot "$1")" "$box"
}

CURVELLA_EXPECTED_ERROR=""
curvella_expect_error() {
  e2e_start_program "$CURVELLA_MESSAGE_DIALOG" --error "$1"
  CURVELLA_EXPECTED_ERROR=$(curvella_error_sum expected-error.png)
  e2e_key Return
  e2e_wait_exit
}

# Every warning of the program is captioned "Error", as its errors are.
curvella_close_error() {
  local shown
  shown=$(curvella_error_sum "$1")
  [ "$shown" = "$CURVELLA_EXPECTED_ERROR" ] ||
    e2e_fail "the error box differs from the one expected (see $1 and expected-error.png)"
  e2e_key Return
  e2e_wait_window_gone "^Error$"
}

curvella_close_start_warning() {
  curvella_close_error "$1"
  MAIN=$(e2e_wait_window "^Curvella - ")
  e2e_wait_settled
  [ -z "$(xdotool search --onlyvisible --name '^(Warning|Error|Information)$' 2>/dev/null || true)" ] ||
    e2e_fail "another message followed the warning"
}

# The first panel of the status bar ("Ready", the progress of a computation) at the bottom left of the
# main window (X, Y, WIDTH and HEIGHT from e2e_window_geometry of MAIN).
curvella_status_sum() {
  convert "$1" -crop "92x14+$((X + 2))+$((Y + HEIGHT - 19))" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# The same fingerprint taken straight from the screen: one quick look, no picture file.
curvella_screen_status_sum() {
  import -window root -crop "92x14+$((X + 2))+$((Y + HEIGHT - 19))" +repage -depth 8 rgb:- |
    md5sum | cut -d' ' -f1
}

# The document's area right of the docked windows, below the bars and above the status bar.
curvella_plot_count() {
  convert "$1" -crop "$((WIDTH - 240))x$((HEIGHT - 130))+$((X + 240))+$((Y + 100))" +repage -alpha set \
    -channel RGBA -fill "#00000000" +opaque "${2}FF" sparse-color:- | tr ' ' '\n' | grep -c , || true
}

# The rows of the caption strips of the panels docked at the left of the main window in the picture
# (X, Y, HEIGHT from e2e_window_geometry of MAIN), counted from the top of its client area, top first:
# the middle of each black cross of a close button, 222 pixels right, below the bars.
curvella_left_captions() {
  convert "$1" -crop "1x$((HEIGHT - 60))+$((X + 222))+$((Y + 60))" +repage txt:- |
    awk -F'[,:]' 'NR > 1 && / #000000/ { if ($2 != last + 1) { if (n) print first + 60 + int(n / 2); first = $2; n = 0 }
                                           n++; last = $2 }
                  END { if (n) print first + 60 + int(n / 2) }'
}

# The default layout of the maximized main window in the picture (X, Y, HEIGHT from
# e2e_window_geometry of MAIN): the caption strips of the two panels docked at the left, the Graph
# List's 81 pixels down and the Calculator's below it (where depends on the Calculator's height before
# it docked); the Graph List's empty white client between them, the Calculator's below the second.
curvella_expect_default_layout() {
  local rows
  rows=$(curvella_left_captions "$1" | tr '\n' ' ')
  [[ "$rows" =~ ^81\ ([0-9]+)\ $ ]] && ((BASH_REMATCH[1] > 260 && BASH_REMATCH[1] < HEIGHT - 170)) ||
    e2e_fail "the panels at the left have their captions at rows $rows of $(basename "$1"), not the default layout's"
  e2e_expect_pixel "$1" $((X + 100)) $((Y + 250)) "#FFFFFF"
  e2e_expect_pixel "$1" $((X + 100)) $((Y + HEIGHT - 150)) "#FFFFFF"
}

stored_recent_files() {
  [ -f "$CURVELLA_STORE" ] || return 0
  awk '/^K / { key = $0; next } key == "K Software\\Curvella\\RecentFiles" && /^S [0-9]+=/ { sub(/^S [0-9]+=/, ""); print }' \
    "$CURVELLA_STORE"
}

document_info() {
  "$CURVELLA_DOCUMENT_INFO" "$1" || e2e_fail "the document library cannot read $1"
}

# The fixture documents.
CURVELLA_DOCUMENTS="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/documents" && pwd)"

# The window (by default the main window $MAIN) is minimised: the window manager holds it iconic.
curvella_minimized() {
  [[ "$(xprop -id "${1:-$MAIN}" WM_STATE 2>/dev/null || true)" == *"window state: Iconic"* ]]
}

# The window manager's minimise of the main window (its title bar's button, the task bar's entry).
curvella_minimize() {
  xdotool windowminimize "$MAIN" || e2e_fail "the main window could not be asked to minimise"
  e2e_wait_until "the main window was not minimised" curvella_minimized
  e2e_wait_settled
}

# Ends the window manager: the display has none from then on.
curvella_stop_window_manager() {
  kill "$E2E_WM_PID"
  wait "$E2E_WM_PID" 2>/dev/null || true
  E2E_WM_PID=""
}

# Without a window manager: the main window $MAIN covers the work area (less the frame a window manager
# would draw) and its document's bottom right corner is painted.
curvella_covers_work_area_unmanaged() {
  e2e_window_geometry "$MAIN"
  ((WIDTH >= 1272 && HEIGHT >= 773)) &&
    [ "$(e2e_pixel "$(e2e_screenshot main.png)" $((X + WIDTH - 60)) $((Y + HEIGHT - 60)))" != "#000000" ]
}
