# What the end-to-end tests of the program's output share beside lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Waits until the file exists, is not empty and has stopped growing (a printer writes its file in
# place); fails after E2E_WAIT seconds.
e2e_wait_for_file() {
  local file=$1 i size last=-1
  for ((i = 0; i < E2E_WAIT * 10; i++)); do
    if [ -s "$file" ]; then
      size=$(stat -c %s "$file")
      [ "$size" = "$last" ] && return 0
      last=$size
    fi
    sleep 0.1
  done
  e2e_fail "no file $file"
}

# Activates the window, presses the keys that open a dialog (one after the other, so that a menu
# is open before its item's key comes) and waits for the dialog whose title matches the pattern;
# closes what the keys opened and presses them once more when a busy program lost one. Prints the
# dialog's id.
e2e_open_dialog() {
  local window=$1 pattern=$2 attempt i wid key
  shift 2
  for attempt in 1 2 3; do
    if ((attempt > 1)); then
      e2e_screenshot "lost-keys-$attempt.png" >/dev/null
      e2e_key Escape Escape
    fi
    e2e_activate "$window"
    for key in "$@"; do
      e2e_key "$key"
      sleep 0.2
    done
    for ((i = 0; i < E2E_WAIT * 5; i++)); do
      wid=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
      if [ -n "$wid" ]; then
        e2e_activate "$wid"
        echo "$wid"
        return 0
      fi
      sleep 0.1
    done
  done
  e2e_fail "no window \"$pattern\" after pressing $*"
}

# Clicks a point of a window's client area and selects what the field there holds.
e2e_click_field() {
  local window=$1 x=$2 y=$3
  e2e_window_geometry "$window"
  e2e_click $((X + x)) $((Y + y))
  e2e_key ctrl+a
}

# Waits until no window matches the pattern; a picture of the screen is kept when one stays.
e2e_wait_gone_or_show() {
  local pattern=$1 i
  for ((i = 0; i < E2E_WAIT * 10; i++)); do
    [ -z "$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  e2e_screenshot stuck.png >/dev/null
  e2e_fail "window \"$pattern\" still there after $E2E_WAIT s (see stuck.png)"
}
