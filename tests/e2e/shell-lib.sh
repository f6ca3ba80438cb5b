# What the end-to-end tests of the program's output share beside lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Waits until the file exists, is not empty and has stopped growing (a printer writes its file in
# place); fails after E2E_WAIT seconds.
e2e_wait_for_file() {
  local file=$1 deadline size last=-1
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    if [ -s "$file" ]; then
      size=$(stat -c %s "$file")
      [ "$size" = "$last" ] && return 0
      last=$size
    fi
    sleep 0.1
  done
  e2e_fail "no file $file"
}

# Waits until the program is idle, activates the window, presses the keys that open a dialog once
# each, every key but the last after the menu the one before opened, and waits for the dialog whose
# title matches the pattern. Prints the dialog's id.
e2e_open_dialog() {
  local window=$1 pattern=$2 wid
  shift 2
  e2e_wait_settled
  e2e_activate "$window"
  while (($# > 1)); do
    e2e_menu_key "$1"
    shift
  done
  e2e_key "$1"
  wid=$(e2e_wait_window "$pattern")
  e2e_activate "$wid"
  echo "$wid"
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
  local pattern=$1 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ -z "$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true)" ] && return 0
    sleep 0.1
  done
  e2e_screenshot stuck.png >/dev/null
  e2e_fail "window \"$pattern\" still there after $E2E_WAIT s (see stuck.png)"
}
