#!/usr/bin/env bash
# A settings store whose main window placement reaches to -32767 and 32767 each way: the program shows
# its main window inside the screen, painted, and stores a placement inside the screen at exit.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

cp "$(dirname "$0")/../data/settings/huge-placement.txt" "$CURVELLA_STORE"
grep -q '^B MainForm=0180FFFF0180FFFFFF7F0000FF7F0000' "$CURVELLA_STORE" || e2e_fail "the fixture store changed"

# Fails unless the rectangle (left top right bottom) lies on the screen of 1280 x 800.
expect_on_screen() {
  local what=$1 left=$2 top=$3 right=$4 bottom=$5
  ((left >= 0 && top >= 0 && right <= 1280 && bottom <= 800 && right > left && bottom > top)) ||
    e2e_fail "$what lies at $left,$top .. $right,$bottom, outside the screen of 1280 x 800"
}

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_window_geometry "$MAIN"
expect_on_screen "the main window" "$X" "$Y" $((X + WIDTH)) $((Y + HEIGHT))

# The window is painted: the empty document's white plot at the middle of the window, not the black
# of a window that never drew.
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  shot=$(e2e_screenshot shown.png)
  [ "$(e2e_pixel "$shot" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))" = "#FFFFFF" ] && break
  sleep 0.5
done
e2e_expect_pixel "$shot" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) "#FFFFFF"

curvella_exit

# The placement stored at exit: Left, Top, Right, Bottom as little-endian 32-bit integers.
value=$(sed -n 's/^B MainForm=//p' "$CURVELLA_STORE")
[ ${#value} -eq 52 ] || e2e_fail "no placement of the main window stored: \"$value\""
int32() {
  local hex=$1 number
  number=$((16#${hex:6:2}${hex:4:2}${hex:2:2}${hex:0:2}))
  ((number >= 2147483648)) && number=$((number - 4294967296))
  echo "$number"
}
expect_on_screen "the stored main window" "$(int32 "${value:0:8}")" "$(int32 "${value:8:8}")" \
  "$(int32 "${value:16:8}")" "$(int32 "${value:24:8}")"
