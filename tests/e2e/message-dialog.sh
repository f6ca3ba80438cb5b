#!/usr/bin/env bash
# The program's message dialog on a real X server, in Russian: the window is centred on the screen,
# carries the translated caption, a question icon and the translated buttons; a click on "Нет" ends it
# with No, and the dialog opened again at the position it reported stands exactly where the first one
# stood; Esc ends that one with Cancel. Argument: the message dialog test program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out"

# Waits until the output file has its n-th line starting with the key; prints the rest of the line.
output_line() {
  local key=$1 n=$2 deadline line
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    line=$(grep "^$key=" "$out" 2>/dev/null | sed -n "${n}p" || true)
    if [ -n "$line" ]; then
      echo "${line#"$key="}"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "no line $n \"$key\" in the output: $(cat "$out" 2>/dev/null)"
}

# The window's frame from the window manager's extents: sets FRAME_TOP and FRAME_HEIGHT.
frame_geometry() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || e2e_fail "no frame extents for window $1"
  IFS=, read -r left right top bottom <<<"$extents"
  FRAME_TOP=$((Y - top))
  FRAME_HEIGHT=$((HEIGHT + top + bottom))
}

wid=$(e2e_wait_window "^Подтверждение$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
frame_geometry "$wid"
first_x=$X
first_y=$Y
e2e_log "dialog at $X,$Y, $WIDTH x $HEIGHT"

# Centred on the 1280 x 800 screen, within the rounding of the halves.
centre_x=$((2 * X + WIDTH))
centre_y=$((2 * FRAME_TOP + FRAME_HEIGHT))
((centre_x >= 1278 && centre_x <= 1282)) || e2e_fail "not centred across: $X + $WIDTH / 2"
((centre_y >= 798 && centre_y <= 802)) || e2e_fail "not centred down: frame $FRAME_TOP + $FRAME_HEIGHT / 2"

# A dialog frame: the window manager is asked for a close button and moving only (the Motif hints:
# functions close, no minimise or maximise; decorations without those buttons), its size is fixed, so
# the window manager allows neither resizing nor maximising it, and it is transient for its owner.
hints=$(xprop -id "$wid" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
[ -n "$hints" ] || e2e_fail "the dialog has no Motif hints"
IFS=, read -r mwm_flags mwm_functions mwm_decorations _ <<<"$hints"
((mwm_flags & 3)) || e2e_fail "the Motif hints carry neither functions nor decorations: $hints"
((mwm_functions & 0x20)) || e2e_fail "the dialog cannot be closed: Motif hints $hints"
((mwm_functions & 0x19)) && e2e_fail "the dialog asks for minimise or maximise functions: Motif hints $hints"
((mwm_decorations & 0x61)) && e2e_fail "the dialog asks for minimise or maximise buttons: Motif hints $hints"
actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS)
grep -q "_NET_WM_ACTION_CLOSE" <<<"$actions" || e2e_fail "the window manager does not allow closing: $actions"
grep -Eq "_NET_WM_ACTION_(MAXIMIZE|RESIZE)" <<<"$actions" && e2e_fail "the dialog can be sized: $actions"
xprop -id "$wid" WM_TRANSIENT_FOR | grep -q "window id" || e2e_fail "the dialog is not transient for an owner"

# The buttons as the toolkit shows them, left to right.
buttons=$(output_line buttons 1)
captions=$(tr ';' '\n' <<<"$buttons" | sed -n 's/@.*//p' | paste -sd '|')
[ "$captions" = "&Да|&Нет|Отмена" ] || e2e_fail "buttons read \"$captions\""

shot=$(e2e_screenshot dialog.png)
# The question icon: a blue disc with a white mark, 32 x 32, 12 pixels (the margins of the message
# font) from the top left corner of the client area.
icon_x=$((X + 12))
icon_y=$((Y + 12))
e2e_expect_pixel "$shot" $((icon_x + 6)) $((icon_y + 16)) "#286ED2" 8
e2e_expect_pixel "$shot" $((icon_x + 16)) $((icon_y + 24)) "#FFFFFF" 8

# A click on "Нет" ends the dialog with No and reports where it stood.
no=$(tr ';' '\n' <<<"$buttons" | grep '^&Нет@' | sed 's/.*@//')
IFS=, read -r bx by bw bh <<<"$no"
e2e_click $((X + bx + bw / 2)) $((Y + by + bh / 2))
first=$(output_line first 1)
[ "${first%% *}" = 7 ] || e2e_fail "the first dialog ended with ${first%% *}, expected 7 (No)"

# The second dialog stands where the first stood.
output_line buttons 2 >/dev/null
wid=$(e2e_wait_window "^Подтверждение$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
[ "$X,$Y" = "$first_x,$first_y" ] || e2e_fail "the dialog opened again at $X,$Y, not at $first_x,$first_y"
e2e_key Escape
second=$(output_line second 1)
[ "$second" = "2 ${first#* }" ] || e2e_fail "the second dialog gave \"$second\", expected \"2 ${first#* }\""
e2e_wait_exit
