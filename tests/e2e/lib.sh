# End-to-end test library: runs a program on a virtual X server of its own and checks what a person
# would see. Source it from a test script:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup                                  # work folder, configuration folder, X server, cleanup
#   e2e_start_program "$program" --some-option
#   wid=$(e2e_wait_window "Window title")
#   e2e_key ctrl+o; e2e_type "text"; e2e_click 100 200
#   e2e_screenshot shot.png; e2e_expect_pixel shot.png 10 20 "#2060C0"
#   e2e_wait_exit
#
# A test acts once and then waits for what the action must bring (a window, a file, a picture): a key
# the program loses fails the test instead of being pressed again. A program that computes or paints
# discards the keys typed meanwhile, so a test waits with e2e_wait_settled before keys that follow an
# action that repaints.
#
# Every wait ends by time, never by a count of tries: on a machine whose cores are all busy one look
# (a picture of the screen) may take seconds. A wait loops as
#
#   deadline=$(e2e_deadline)            # E2E_WAIT seconds from now (or the seconds given)
#   while e2e_before "$deadline"; do ...; sleep 0.1; done
#
# Every failure ends the test with a message and status 1; everything started here is stopped at
# exit. Set E2E_KEEP=1 to keep the work folder (screenshots) for a look afterwards.

set -euo pipefail

E2E_TMP=""           # this test's work folder
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_PROGRAM_PID=""
E2E_WAIT=${E2E_WAIT:-15}  # seconds to wait for a window or an exit
# Seconds to wait for the X server and then for the window manager: starting them is not what a test
# checks, and on a machine whose cores are all busy they can take far longer than a window does.
E2E_DISPLAY_WAIT=${E2E_DISPLAY_WAIT:-120}
# The share of one processor (percent) a program that has settled may still use: a blinking caret
# takes a few, a painting takes what it gets. The time a thread spends ready to run but waiting for a
# busy processor counts as use, so a program starved by a loaded machine does not look idle.
E2E_IDLE_PERCENT=${E2E_IDLE_PERCENT:-15}

# The time now in milliseconds.
e2e_now_ms() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now / 1000))
}

# The moment (milliseconds) the given seconds (default E2E_WAIT) from now: a deadline for e2e_before.
e2e_deadline() {
  local seconds=${1:-$E2E_WAIT} now=${EPOCHREALTIME/[.,]/}
  echo $((now / 1000 + seconds * 1000))
}

# True while the deadline (from e2e_deadline) has not come.
e2e_before() {
  local now=${EPOCHREALTIME/[.,]/}
  ((now / 1000 < $1))
}

e2e_log() {
  echo "[e2e] $*" >&2
}

e2e_fail() {
  echo "[e2e] FAIL: $*" >&2
  exit 1
}

# True while the process runs (a child that has ended but was not waited for is no longer running).
# Reads the file with the shell alone: no process is started, which takes long on a loaded machine.
e2e_running() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Stops what this test started, newest first, and removes the work folder. A process that does not end
# within 5 s of being asked (a window manager kept busy by a faulty program) is killed.
e2e_cleanup() {
  local status=$?
  local pid deadline
  trap - ERR
  for pid in "$E2E_PROGRAM_PID" "$E2E_WM_PID" "$E2E_XVFB_PID"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      deadline=$(e2e_deadline 5)
      while e2e_before "$deadline"; do
        e2e_running "$pid" || break
        sleep 0.1
      done
      if e2e_running "$pid"; then
        e2e_log "process $pid did not end when asked: killed"
        kill -9 "$pid" 2>/dev/null || true
      fi
      wait "$pid" 2>/dev/null || true
    fi
  done
  if [ -n "$E2E_TMP" ]; then
    if [ "${E2E_KEEP:-0}" = 1 ] || [ "$status" -ne 0 ]; then
      e2e_log "work folder kept: $E2E_TMP"
    else
      rm -rf "$E2E_TMP"
    fi
  fi
  exit "$status"
}

# Checks that the tools are there: a missing tool fails the test (scripts/install-deps.sh installs them).
e2e_require_tools() {
  local tool
  for tool in Xvfb openbox xdotool xwininfo xprop import convert; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "$tool is not installed (run scripts/install-deps.sh)"
  done
}

# The work folder, a fresh configuration folder (CURVELLA_CONFIG_DIR), the X server with its window
# manager, and the cleanup at exit.
e2e_setup() {
  e2e_require_tools
  trap e2e_cleanup EXIT
  trap 'exit 1' INT TERM
  # A command that ends the test without e2e_fail names itself.
  set -E
  trap 'e2e_log "FAIL: \"$BASH_COMMAND\" ended with status $? (line $LINENO of ${BASH_SOURCE[0]##*/})"' ERR
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/curvella-e2e-XXXXXX")
  export CURVELLA_CONFIG_DIR="$E2E_TMP/config"
  mkdir -p "$CURVELLA_CONFIG_DIR"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  export XDG_CONFIG_HOME="$E2E_TMP/xdg-config"
  mkdir -p "$XDG_CONFIG_HOME"
  # The window layer writes the fate of every key to program.log: a lost key can be traced.
  export CURVELLA_TRACE_INPUT=1
  # A warning of the window toolkit about painting ends the program (a fault the test must show).
  export CURVELLA_STRICT=1
  # The text caret does not blink: the screen of an idle program stays the same picture.
  export CURVELLA_NO_CARET_BLINK=1
  e2e_start_display
}

# Starts Xvfb on a free display (it names the display once it is ready) and openbox on it. The keys do
# not repeat (-r): on a loaded machine the release of a typed key can come late enough for the server
# to repeat it ("before.cvvvvg").
e2e_start_display() {
  local displayFile="$E2E_TMP/display" deadline
  Xvfb -displayfd 3 -screen 0 1280x800x24 -r -nolisten tcp -noreset 3>"$displayFile" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  deadline=$(e2e_deadline "$E2E_DISPLAY_WAIT")
  until [ -s "$displayFile" ]; do
    e2e_running "$E2E_XVFB_PID" || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    e2e_before "$deadline" || e2e_fail "Xvfb named no display within $E2E_DISPLAY_WAIT s"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$displayFile")"
  # The program runs as on a desktop, never on the platform the unit tests use.
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  # The window manager is ready once it has set its check window on the root window.
  deadline=$(e2e_deadline "$E2E_DISPLAY_WAIT")
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    e2e_running "$E2E_XVFB_PID" || e2e_fail "Xvfb ended: $(cat "$E2E_TMP/xvfb.log")"
    e2e_running "$E2E_WM_PID" || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    e2e_before "$deadline" || e2e_fail "openbox was not ready within $E2E_DISPLAY_WAIT s"
    sleep 0.1
  done
  e2e_log "display $DISPLAY"
}

# Starts the program in the background with its output in the work folder (program.log).
e2e_start_program() {
  "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM_PID=$!
}

# The visible windows whose title matches the pattern (a regular expression) and that the window
# manager manages, one id a line; with "bypassing" as the second argument, those that bypass it instead.
# Menus, hints and drop-down lists bypass it and are never the window a test waits for: the hint of a
# toolbar button bears the title of the dialog the button opens, may show while that dialog comes up,
# and a search finds it first (it lies directly on the root window, a managed window inside its frame).
e2e_windows_named() {
  local wid state=no
  [ "${2:-}" = bypassing ] && state=yes
  for wid in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
    if [[ "$(xwininfo -id "$wid" 2>/dev/null)" == *"Override Redirect State: $state"* ]]; then echo "$wid"; fi
  done
}

# Waits until a visible window whose title matches the pattern (a regular expression) exists and
# prints its id (e2e_windows_named: no menu or hint); fails after E2E_WAIT seconds or when the program
# ends first.
e2e_wait_window() {
  local pattern=$1 wid deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    wid=$(e2e_windows_named "$pattern" | head -n 1 || true)
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    if [ -n "$E2E_PROGRAM_PID" ] && ! e2e_running "$E2E_PROGRAM_PID"; then
      e2e_fail "the program ended before a window \"$pattern\" appeared: $(tail -n 20 "$E2E_TMP/program.log")"
    fi
    sleep 0.1
  done
  e2e_fail "no window \"$pattern\" within $E2E_WAIT s"
}

# Waits until the command succeeds, trying it every 0.1 s; fails with the description after E2E_WAIT
# seconds.
e2e_wait_until() {
  local what=$1 deadline
  deadline=$(e2e_deadline)
  shift
  while e2e_before "$deadline"; do
    "$@" && return 0
    sleep 0.1
  done
  "$@" && return 0
  # A picture of the screen as it was, where there is one.
  if [ -n "${DISPLAY:-}" ] && import -window root "$E2E_TMP/unmet.png" 2>/dev/null; then
    e2e_fail "$what (after $E2E_WAIT s; see unmet.png)"
  fi
  e2e_fail "$what (after $E2E_WAIT s)"
}

# The processor time the process has used so far, all its threads, in clock ticks (1/100 s).
e2e_cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null
}

# The share of one processor (percent) the process uses over the given seconds (default 2), judged by
# the time that has passed, however long the sleep took on a loaded machine.
e2e_cpu_percent() {
  local pid=$1 seconds=${2:-2} before after start elapsed
  start=$(e2e_now_ms)
  before=$(e2e_cpu_ticks "$pid") || e2e_fail "process $pid has ended"
  sleep "$seconds"
  after=$(e2e_cpu_ticks "$pid") || e2e_fail "process $pid has ended"
  elapsed=$(($(e2e_now_ms) - start))
  echo $(((after - before) * 1000 / elapsed))
}

# Sets E2E_DEMAND to what the process has asked of the processors so far, all its threads, in
# milliseconds: the time it ran and the time it was ready to run but waited for a processor (a program
# that paints on a machine whose cores are all busy waits most of the time). Only the time it ran, in
# clock ticks, where the system keeps no scheduler statistics. Fails once the process has ended. The
# shell reads the files itself: this is called several times a second.
E2E_DEMAND=0
e2e_cpu_demand() {
  local pid=$1 file run wait ns=0
  e2e_running "$pid" || return 1
  if [ -r /proc/self/schedstat ]; then
    for file in "/proc/$pid"/task/*/schedstat; do
      { read -r run wait _ <"$file"; } 2>/dev/null && ns=$((ns + run + wait))
    done
    E2E_DEMAND=$((ns / 1000000))
  else
    E2E_DEMAND=$(($(e2e_cpu_ticks "$pid") * 10))
  fi
}

# A fingerprint of what the screen shows; empty when the picture could not be taken (the reason goes
# to import.log in the work folder). The build's own quick tool (E2E_SCREEN_SUM, set by the test
# registration) where there is one, else the image tools.
e2e_screen_sum() {
  local sum
  if [ -x "${E2E_SCREEN_SUM:-}" ]; then
    "$E2E_SCREEN_SUM" 2>>"$E2E_TMP/import.log" || true
    return 0
  fi
  sum=$(import -window root -depth 8 rgb:- 2>>"$E2E_TMP/import.log" | md5sum) || return 0
  echo "${sum%% *}"
}

# Waits until the program (default: the one e2e_start_program started) has settled: over a stretch of
# at least 0.45 s it asked for at most E2E_IDLE_PERCENT of one processor (a painting asks for all it
# can get; a caret's blink for a few), and then a picture of the screen is one of the two taken just
# before, with the stretch before each picture as quiet (a blinking caret alternates between two
# pictures; a painting does not come back to an earlier one). The use is judged per second of the
# time that passed, pictures included: a picture of the screen takes up to 2 s on a loaded machine,
# and a caret that blinks meanwhile must not start the wait anew. The pictures are kept across a busy
# stretch for the same reason. Fails when the program ends first or after E2E_WAIT seconds.
e2e_wait_settled() {
  local pid=${1:-$E2E_PROGRAM_PID} deadline start used now spent sum one="" two=""
  deadline=$(e2e_deadline)
  now=${EPOCHREALTIME/[.,]/}
  start=$((now / 1000))
  e2e_cpu_demand "$pid" || e2e_fail "the program ended: $(tail -n 20 "$E2E_TMP/program.log")"
  used=$E2E_DEMAND
  while e2e_before "$deadline"; do
    sleep 0.15
    now=${EPOCHREALTIME/[.,]/}
    now=$((now / 1000))
    e2e_cpu_demand "$pid" || e2e_fail "the program ended: $(tail -n 20 "$E2E_TMP/program.log")"
    spent=$E2E_DEMAND
    ((now - start >= 450)) || continue
    # A thread that ended takes its time along: the sum going down means a busy stretch.
    if ((spent >= used && (spent - used) * 100 <= E2E_IDLE_PERCENT * (now - start))); then
      sum=$(e2e_screen_sum)
      [ -n "$sum" ] && { [ "$sum" = "$one" ] || [ "$sum" = "$two" ]; } && return 0
      two=$one
      one=$sum
    fi
    start=$now
    used=$spent
  done
  e2e_screenshot unsettled.png >/dev/null
  e2e_fail "the program did not settle within $E2E_WAIT s (see unsettled.png)"
}

# The visible windows of the program (default: the one e2e_start_program started) that bypass the
# window manager: its menus, drop-down lists and hints, one id a line.
e2e_menu_windows() {
  local pid=${1:-$E2E_PROGRAM_PID} wid info
  for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    info=$(xwininfo -id "$wid" 2>/dev/null) || continue
    if [[ "$info" == *"Override Redirect State: yes"* ]]; then echo "$wid"; fi
  done | sort
}

# Runs the command (a key or a click that opens a menu) and waits until a menu window is shown that
# was not shown before.
e2e_opens_menu() {
  local before deadline
  before=$(e2e_menu_windows)
  "$@"
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ -n "$(comm -13 <(echo "$before") <(e2e_menu_windows))" ] && return 0
    sleep 0.1
  done
  [ -n "$(comm -13 <(echo "$before") <(e2e_menu_windows))" ] && return 0
  e2e_screenshot no-menu.png >/dev/null
  e2e_fail "no menu opened after $* (see no-menu.png); the last keys: $(grep '^\[input' "$E2E_TMP/program.log" | tail -n 8)"
}

# Presses a key that opens a menu or a submenu and waits for it.
e2e_menu_key() {
  e2e_opens_menu e2e_key "$1"
}

# True while no menu window is shown.
e2e_no_menu() {
  [ -z "$(e2e_menu_windows)" ]
}

# Waits until no menu window is shown.
e2e_wait_menus_closed() {
  e2e_wait_until "a menu is still open" e2e_no_menu
}

# Waits until no visible window matches the pattern any more (e2e_windows_named: a hint of that title
# may still show).
e2e_wait_window_gone() {
  local pattern=$1 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ -z "$(e2e_windows_named "$pattern")" ] && return 0
    sleep 0.1
  done
  e2e_fail "window \"$pattern\" still there after $E2E_WAIT s"
}

# True while the window manager names the window (its id in any base) the active one.
e2e_is_active() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  if [ -n "$active" ] && (($1 == active)); then return 0; fi
  return 1
}

# Asks the window manager once, as a task bar does, to raise the window and give it the keyboard focus,
# and waits until it is the active window; fails after E2E_WAIT seconds.
# (xdotool's own --sync waits by a count of tries, which a busy machine stretches, and then reports
# success whether or not the window became active.)
e2e_activate() {
  local wid=$1 deadline name
  xdotool windowactivate "$wid" >/dev/null 2>&1 || e2e_fail "window $wid could not be asked to activate"
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    e2e_is_active "$wid" && return 0
    sleep 0.1
  done
  e2e_is_active "$wid" && return 0
  name=$(xdotool getwindowname "$wid" 2>/dev/null || true)
  import -window root "$E2E_TMP/unactivated.png" 2>/dev/null || true
  e2e_fail "window $wid (\"$name\") was not active within $E2E_WAIT s; the active one is \
$(xdotool getactivewindow 2>/dev/null || echo none) (see unactivated.png)"
}

# The position of the window's client area on the screen and its size: sets X, Y, WIDTH and HEIGHT.
# (xwininfo's absolute position is exact for windows inside a window manager's frame.)
e2e_window_geometry() {
  local info
  info=$(xwininfo -id "$1") || e2e_fail "no geometry for window $1"
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Presses keys through the X server's test extension, as a keyboard would: "ctrl+o", "Return",
# "shift+F10", "KP_Add".
e2e_key() {
  xdotool key --delay 30 "$@" || e2e_fail "xdotool key $*"
}

# Types text as key presses.
e2e_type() {
  xdotool type --delay 30 "$1" || e2e_fail "xdotool type $1"
}

# Moves the mouse to a point of the screen and clicks (button 1 = left, 3 = right).
e2e_click() {
  local x=$1 y=$2 button=${3:-1}
  xdotool mousemove --sync "$x" "$y" click "$button" || e2e_fail "click at $x,$y"
}

# Moves the mouse to a point of the screen and double-clicks the left button as a person does, the
# second click 60 ms after the first. Two clicks in one burst (both presses within a millisecond) race
# the window manager, which takes each press in a client window before passing it on: on a loaded
# machine it keeps one of them now and then (3 of 300 pairs seen at a plain X server with openbox),
# and the program never sees a double click. 60 ms stays far below the double-click time (500 ms)
# also when the machine stretches the pause (the longest pair seen under load: 56 ms for 50).
e2e_double_click() {
  local x=$1 y=$2
  xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 60 1 || e2e_fail "double click at $x,$y"
}

# Presses the left button at one screen point and moves to another in steps (default 8), the button
# held; each step is made once the pointer stands where the one before put it.
e2e_press_and_move() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-8} i
  xdotool mousemove --sync "$x0" "$y0" mousedown 1 || e2e_fail "press at $x0,$y0"
  for i in $(seq 1 "$steps"); do
    xdotool mousemove --sync $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps)) ||
      e2e_fail "drag to step $i"
  done
}

# Drags with the left button from one screen point to another in steps (default 8), as
# e2e_press_and_move. With a rest (seconds), the pointer rests at the end before the release.
e2e_drag() {
  local rest=${6:-0}
  e2e_press_and_move "$1" "$2" "$3" "$4" "${5:-8}"
  [ "$rest" = 0 ] || sleep "$rest"
  xdotool mouseup 1 || e2e_fail "release at $3,$4"
}

# A picture of the whole screen; a relative name is put in the work folder. Prints the file's path.
e2e_screenshot() {
  local file=$1
  [[ "$file" = /* ]] || file="$E2E_TMP/$file"
  import -window root "$file" || e2e_fail "screenshot $file"
  echo "$file"
}

# The colour of a pixel of a picture as "#RRGGBB".
e2e_pixel() {
  local file=$1 x=$2 y=$3 colour
  [[ "$file" = /* ]] || file="$E2E_TMP/$file"
  colour=$(convert "$file" -format "%[hex:p{$x,$y}]" info:) || e2e_fail "cannot read pixel $x,$y of $file"
  echo "#${colour:0:6}"
}

# Fails unless the pixel has the colour ("#RRGGBB"), each channel within the tolerance (default 0).
e2e_expect_pixel() {
  local file=$1 x=$2 y=$3 expected=$4 tolerance=${5:-0} actual i a e
  actual=$(e2e_pixel "$file" "$x" "$y")
  for i in 1 3 5; do
    a=$((16#${actual:i:2}))
    e=$((16#${expected:i:2}))
    if ((a - e > tolerance || e - a > tolerance)); then
      e2e_fail "pixel $x,$y of $(basename "$file") is $actual, expected $expected"
    fi
  done
}

# Waits for the program to end and fails unless its exit status is the expected one (default 0).
e2e_wait_exit() {
  local expected=${1:-0} deadline status
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    e2e_running "$E2E_PROGRAM_PID" || break
    sleep 0.1
  done
  e2e_running "$E2E_PROGRAM_PID" && e2e_fail "the program did not end within $E2E_WAIT s"
  status=0
  wait "$E2E_PROGRAM_PID" || status=$?
  E2E_PROGRAM_PID=""
  [ "$status" -eq "$expected" ] ||
    e2e_fail "the program ended with status $status, expected $expected: $(tail -n 20 "$E2E_TMP/program.log")"
}

# Fails unless the file's content equals the text.
e2e_expect_file() {
  local file=$1 expected=$2 actual
  [ -f "$file" ] || e2e_fail "no file $file"
  actual=$(cat "$file")
  [ "$actual" = "$expected" ] || e2e_fail "$(basename "$file") holds \"$actual\", expected \"$expected\""
}

# Waits until the file exists with exactly that content (a program writes it after a window closes);
# fails after E2E_WAIT seconds, naming what the file holds.
e2e_wait_file() {
  local file=$1 expected=$2 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ -f "$file" ] && [ "$(cat "$file")" = "$expected" ] && return 0
    sleep 0.1
  done
  e2e_expect_file "$file" "$expected"
}
