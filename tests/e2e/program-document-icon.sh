#!/usr/bin/env bash
# The icon at the left end of a restored document's caption: it shows the document's picture (a page
# with navy lines of text, as the maximised document's item on the menu bar does), and a click on it
# opens the program's own window menu, the one Alt+- opens, at the same place with the same entries,
# also after View > Language turned the interface Russian; Alt+- selects the first entry that can be
# chosen (Return restores a minimised document), the click none. A double click on it closes the
# document, asking first whether to save it when it is modified. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_laid_out
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
# Alt+- opens the maximised document's window menu with Restore selected.
e2e_opens_menu e2e_key alt+minus
e2e_key Return
curvella_wait_caption '^Curvella$'
e2e_wait_settled

# The navy pixels at the left end of the document's caption, below the bars (or, with a second
# argument, of the minimised document's caption at the bottom of the window): "count left right top
# bottom" on the screen.
icon_pixels() {
  local top=$((Y + 70))
  [ -z "${2:-}" ] || top=$((Y + HEIGHT - 60))
  convert "$(e2e_screenshot "$1")" -crop "60x40+$((X + 230))+$top" +repage txt:- |
    awk -F'[,: ]+' -v x0=$((X + 230)) -v y0=$top '
      /#000080/ { n++; x = $1 + x0; y = $2 + y0
                  if (n == 1 || x < l) l = x; if (x > r) r = x; if (n == 1 || y < t) t = y; if (y > b) b = y }
      END { print n + 0, l + 0, r + 0, t + 0, b + 0 }'
}
read -r count left right top bottom <<<"$(icon_pixels icon.png)"
((count >= 12)) || e2e_fail "the document's caption shows no icon at its left end (see icon.png)"
icon_x=$(((left + right) / 2))
icon_y=$(((top + bottom) / 2))

# The menu window opened last: its place and size ("x y width height"), and the fingerprint of its
# picture.
menu_geometry() {
  local menu
  menu=$(e2e_menu_windows | tail -n 1)
  e2e_window_geometry "$menu"
  echo "$X $Y $WIDTH $HEIGHT"
}
menu_sum() {
  local x y w h
  read -r x y w h <<<"$1"
  convert "$(e2e_screenshot "$2")" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
# The menu the icon's click opens is the one of Alt+-, shown where Alt+- shows it. Opened by the
# click it has no entry selected; Down selects the first one that can be chosen, the one Alt+- selects.
compare_menus() {
  local language=$1 by_icon by_keys icon_sum down_sum keys_sum
  e2e_wait_settled
  e2e_opens_menu e2e_click "$icon_x" "$icon_y"
  e2e_wait_settled
  by_icon=$(menu_geometry)
  icon_sum=$(menu_sum "$by_icon" "icon-menu-$language.png")
  e2e_key Down
  e2e_wait_settled
  down_sum=$(menu_sum "$by_icon" "icon-menu-down-$language.png")
  e2e_key Escape
  e2e_wait_menus_closed
  e2e_wait_settled
  e2e_opens_menu e2e_key alt+minus
  e2e_wait_settled
  by_keys=$(menu_geometry)
  keys_sum=$(menu_sum "$by_keys" "keys-menu-$language.png")
  e2e_key Escape
  e2e_wait_menus_closed
  [ "$by_icon" = "$by_keys" ] ||
    e2e_fail "in $language the icon's menu stands at $by_icon (x y width height), Alt+-'s at $by_keys"
  [ "$down_sum" = "$keys_sum" ] ||
    e2e_fail "in $language the icon's menu after Down shows other than Alt+-'s (see icon-menu-down-$language.png and keys-menu-$language.png)"
  [ "$icon_sum" != "$keys_sum" ] ||
    e2e_fail "in $language the icon's click opened the menu with an entry selected (see icon-menu-$language.png)"
  echo "$icon_sum"
}
# A graph makes the document modified.
e2e_menu_key alt+g
e2e_key Return
e2e_wait_window "^Add Graph$" >/dev/null
e2e_wait_settled
e2e_type x
e2e_key Return
e2e_wait_window_gone "^Add Graph$"
english=$(compare_menus English)

# Minimised from that menu, the document shows its caption at the bottom of the window, its icon at
# the left end: the menu of that icon opens above the caption, which stays clear (the release of the
# click chooses nothing), and Restore brings the document back.
e2e_wait_settled
e2e_opens_menu e2e_click "$icon_x" "$icon_y"
e2e_key n
e2e_wait_menus_closed
e2e_wait_settled
read -r count left right top bottom <<<"$(icon_pixels minimized.png bottom)"
((count >= 12)) || e2e_fail "the minimised document's caption shows no icon (see minimized.png)"
e2e_opens_menu e2e_click $(((left + right) / 2)) $(((top + bottom) / 2))
e2e_wait_settled
read -r _ menu_top _ menu_height <<<"$(menu_geometry)"
((menu_top + menu_height <= top - 2)) ||
  e2e_fail "the minimised document's menu reaches row $((menu_top + menu_height)), over its caption at row $top"
e2e_key r
e2e_wait_menus_closed
e2e_wait_settled
read -r count _ <<<"$(icon_pixels restored.png)"
((count >= 12)) || e2e_fail "Restore did not bring the document back to its place (see restored.png)"
# Minimised again, Alt+- opens its menu with Restore, the first entry, selected: Return restores it.
e2e_opens_menu e2e_click "$icon_x" "$icon_y"
e2e_key n
e2e_wait_menus_closed
e2e_wait_settled
read -r count _ <<<"$(icon_pixels restored.png)"
((count == 0)) || e2e_fail "Minimize left the document at its place (see restored.png)"
e2e_opens_menu e2e_key alt+minus
e2e_key Return
e2e_wait_menus_closed
e2e_wait_settled
read -r count _ <<<"$(icon_pixels restored-by-keys.png)"
((count >= 12)) || e2e_fail "Alt+- and Return did not restore the minimised document (see restored-by-keys.png)"

# View > Language > Russian by keys: F10 selects File, View is the third entry, Language its fourth row.
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key F10 Right Right
e2e_menu_key Down
e2e_key Down Down Down
e2e_menu_key Right
e2e_key Down Return
e2e_wait_menus_closed
russian=$(compare_menus Russian)
[ "$russian" != "$english" ] || e2e_fail "the window menu stayed English after the switch to Russian"

# A double click on the icon asks whether to save the modified document: Esc keeps it, No closes it
# (its letter Н typed on the Russian layout).
setxkbmap ru || e2e_fail "cannot set the Russian keyboard layout"
e2e_wait_settled
e2e_double_click "$icon_x" "$icon_y"
e2e_wait_window "^Подтверждение$" >/dev/null
e2e_wait_settled
e2e_key Escape
e2e_wait_window_gone "^Подтверждение$"
e2e_wait_settled
read -r count _ <<<"$(icon_pixels kept.png)"
((count >= 12)) || e2e_fail "the document went although the question was cancelled (see kept.png)"
e2e_double_click "$icon_x" "$icon_y"
e2e_wait_window "^Подтверждение$" >/dev/null
e2e_wait_settled
e2e_key Cyrillic_en
e2e_wait_window_gone "^Подтверждение$"
e2e_wait_settled
read -r count _ <<<"$(icon_pixels closed.png)"
((count == 0)) || e2e_fail "the document is still there after No (see closed.png)"

curvella_exit
