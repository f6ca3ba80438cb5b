#!/usr/bin/env bash
# The View menu of the program on a real X server. View > Toolbars > Standard hides the Standard
# toolbar and, chosen again, shows it. View > Language offers at the first start the Russian file that
# comes with the program: choosing it turns the menu bar Russian at once, English brings back the very
# same menu bar, "Setup..." opens the language dialog, and the choice is stored when the program ends.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

stored_languages() {
  awk '/^K / { key = $0 } key == "K Software\\Curvella\\Common" && /^S Languages=/ { sub(/^S Languages=/, ""); print }' \
    "$CURVELLA_STORE"
}

curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_wait_maximized

# A part of the window's client area as a picture: <name> <left> <top> <width> <height>.
region() {
  local shot
  shot=$(e2e_screenshot "$1-screen.png")
  convert "$shot" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "$E2E_TMP/$1.png"
}
same_picture() {
  [ "$(compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1)" = 0 ]
}
# Waits until the region, taken again as <name>, is (or is not) the same picture as <reference>. Only
# a picture of the settled program with its menus closed counts: one taken while the menu is still
# open (its title pressed in the menu bar, its list over the toolbars) differs from every picture and
# would become a reference no later picture can match.
region_is() {
  if same_picture "$1" "$2"; then [ "$3" = same ]; else [ "$3" = different ]; fi
}
wait_region() {
  local name=$1 reference=$2 wanted=$3 deadline
  shift 3
  e2e_wait_menus_closed
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    e2e_wait_settled
    region "$name" "$@"
    region_is "$name" "$reference" "$wanted" && e2e_no_menu && return 0
    sleep 0.2
  done
  e2e_fail "the picture $name is not $wanted from $reference (see $E2E_TMP)"
}

# The menus are walked by position, so the keys are the same in every language: F10 selects the
# menu bar's first entry (the window menu of the maximised document), View is the fourth, Down opens
# it; in it Toolbars is the second row and Language the fourth. Right opens a row's list with its
# first entry selected. Each key that opens a menu is followed by a wait for it, and the walk starts
# once the program is idle.
open_view_row() {
  local downs=$1 i
  e2e_wait_settled
  e2e_activate "$MAIN"
  e2e_key F10 Right Right Right
  e2e_menu_key Down
  for ((i = 0; i < downs; i++)); do e2e_key Down; done
  e2e_menu_key Right
}
# Chooses the entry of the language list: 0 English, 1 Russian, 2 Setup... (the separator is skipped).
choose_language() {
  local i
  open_view_row 3
  for ((i = 0; i < $1; i++)); do e2e_key Down; done
  e2e_key Return
}

MENU_BAR=(0 0 440 20)
TOOLBARS=(0 20 640 50)
e2e_wait_settled
region menu-english "${MENU_BAR[@]}"
region toolbars "${TOOLBARS[@]}"

# View > Toolbars > Standard: hidden, then shown again.
open_view_row 1
e2e_key Return
wait_region toolbars-hidden toolbars different "${TOOLBARS[@]}"
open_view_row 1
e2e_key Return
wait_region toolbars-shown toolbars same "${TOOLBARS[@]}"

# Russian at once, English back, Russian again.
choose_language 1
wait_region menu-russian menu-english different "${MENU_BAR[@]}"
choose_language 0
wait_region menu-english-again menu-english same "${MENU_BAR[@]}"
choose_language 1
wait_region menu-russian-again menu-russian same "${MENU_BAR[@]}"

# Setup... opens the language dialog.
choose_language 2
dialog=$(e2e_wait_window "^Languages$")
e2e_activate "$dialog"
e2e_key Escape
e2e_wait_window_gone "^Languages$"

curvella_exit
[ "$(stored_languages)" = "!?Russian.cvl?" ] || e2e_fail "stored languages \"$(stored_languages)\""
