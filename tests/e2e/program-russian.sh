#!/usr/bin/env bash
# The program in Russian on a real X server, as a person who types in Russian uses it. The open dialog
# is the toolkit's, in Russian: a document is opened with its "Открыть" button's letter, Alt+О. In the
# page setup dialog Alt and the underlined letter of a margin's label move the focus to the margin's
# field, the letter typed on the Russian layout (Alt+Л) or as the key it lies on (Alt+K on the US one).
# Arguments: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1

e2e_setup
source "$(dirname "$0")/program-lib.sh"
# The toolkit's translations come with the system (scripts/install-deps.sh installs them).
ls /usr/share/qt6/translations/qtbase_ru.qm >/dev/null 2>&1 ||
  e2e_fail "the toolkit's Russian translations are not installed (run scripts/install-deps.sh)"
# Russian was chosen at an earlier start.
printf 'CurvellaSettings 1\nK Software\\Curvella\\Common\nS Languages=!?Russian.cvl?\n' >"$CURVELLA_STORE"
curvella_start

# File > Open: the toolkit's dialog, titled in Russian by the toolkit, takes the name typed into its
# name field; its Russian open button has the letter О, typed on the Russian layout.
e2e_wait_settled
e2e_key ctrl+o
dialog=$(e2e_wait_window "^Открыть$")
e2e_activate "$dialog"
e2e_wait_settled
e2e_screenshot open-dialog.png >/dev/null
e2e_type "$CURVELLA_DOCUMENTS/OneGraph.cvg"
e2e_wait_settled
setxkbmap ru || e2e_fail "cannot set the Russian keyboard layout"
e2e_key alt+Cyrillic_o
curvella_wait_caption "OneGraph\.cvg"

# File > Print, then its page setup button: from the check box that has the focus, Tab to the print
# button, Tab to the page setup button, Enter. Ctrl+P is typed as on the Russian layout, Ctrl and the
# key of P, which types З there: a key the layout lacks is typed by xdotool through a key code it maps
# for the moment, and a press read before the toolkit has the new map is lost.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key ctrl+Cyrillic_ze
print=$(e2e_wait_window "^Печать графиков$")
e2e_activate "$print"
e2e_wait_settled
e2e_key Tab Tab Return
setup=$(e2e_wait_window "^Параметры страницы$")
e2e_activate "$setup"
e2e_window_geometry "$setup"
e2e_wait_settled

# Presses the keys, then types a digit: the digit shows in the field that has the focus, which must
# be the margin field at the place given (left or right column, top or bottom row of the margins).
expect_focus_at() {
  local keys=$1 column=$2 row=$3 before after box x y w h
  e2e_key "$keys"
  e2e_wait_settled
  before=$(e2e_screenshot "before-$keys.png")
  e2e_key 7
  e2e_wait_settled
  after=$(e2e_screenshot "after-$keys.png")
  # Where the two pictures differ, in the dialog's client coordinates.
  [ "$(compare -metric AE "$before" "$after" null: 2>&1 || true)" != 0 ] ||
    e2e_fail "$keys: the typed digit shows nowhere (no field has the focus)"
  box=$(convert "$before" "$after" -compose difference -composite -threshold 10% -trim \
    -format "%w %h %X %Y" info:) || e2e_fail "cannot compare the pictures of $keys"
  read -r w h x y <<<"${box//+/}"
  ((w < 200 && h < 40)) || e2e_fail "$keys: the typed digit changed a $w x $h area"
  x=$((x + w / 2 - X))
  y=$((y + h / 2 - Y))
  e2e_log "$keys: the digit appeared at $x,$y of the $WIDTH x $HEIGHT dialog"
  # The margins' rows lie 138 + 22 and 138 + 50 pixels down; the columns split at the dialog's middle.
  if [ "$row" = top ]; then ((y > 155 && y < 185)) || e2e_fail "$keys: the digit is not in the top row"; fi
  if [ "$row" = bottom ]; then ((y > 185 && y < 215)) || e2e_fail "$keys: the digit is not in the bottom row"; fi
  if [ "$column" = left ]; then ((x < WIDTH / 2)) || e2e_fail "$keys: the digit is not in the left column"; fi
  if [ "$column" = right ]; then ((x > WIDTH / 2)) || e2e_fail "$keys: the digit is not in the right column"; fi
}
expect_focus_at alt+Cyrillic_el left top      # &Левое
expect_focus_at alt+Cyrillic_ve right top     # &Верхнее
expect_focus_at alt+Cyrillic_pe left bottom   # &Правое
expect_focus_at alt+Cyrillic_en right bottom  # &Нижнее
setxkbmap us || e2e_fail "cannot set the US keyboard layout"
expect_focus_at alt+k left top                # the key of Л on a Latin layout
e2e_key Escape
e2e_wait_window_gone "^Параметры страницы$"
e2e_key Escape
e2e_wait_window_gone "^Печать графиков$"
curvella_exit
