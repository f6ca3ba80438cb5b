#!/usr/bin/env bash
# The program's language selection mode on a real X server: "curvella /SelectLanguage <folder>" lists
# English and the two language files of the folder; Enter keeps English, a double click on a language
# chooses it, and the program ends having stored the list with the choice in its settings. The same
# switch in other letter case is no switch. Argument: the program.
source "$(dirname "$0")/lib.sh"
program=$1

e2e_setup
folder="$E2E_TMP/Language files"  # a blank in the name: the folder is the rest of the command line
mkdir -p "$folder"
printf '"&Yes" = "&Ja"\r\n' >"$folder/German.cvl"
printf '"&Yes" = "&Да"\r\n' >"$folder/Russian.cvl"
printf 'not a language\n' >"$folder/notes.txt"
store="$CURVELLA_CONFIG_DIR/registry.txt"
list="?$folder/German.cvl??$folder/Russian.cvl?"

# The stored value of "Languages" (section "Common" of the options key).
stored_languages() {
  awk '/^K / { key = $0 } key == "K Software\\Curvella\\Common" && /^S Languages=/ { sub(/^S Languages=/, ""); print }' "$store"
}

# Enter at once: English, the highlighted item when the window comes up, is stored as no mark.
e2e_start_program "$program" /SelectLanguage "$folder"
wid=$(e2e_wait_window "^Language$")
e2e_activate "$wid"
e2e_key Return
e2e_wait_exit
[ "$(stored_languages)" = "$list" ] || e2e_fail "stored \"$(stored_languages)\", expected \"$list\""

# A double click on the third item, Russian.
e2e_start_program "$program" /SelectLanguage "$folder"
wid=$(e2e_wait_window "^Language$")
e2e_activate "$wid"
e2e_window_geometry "$wid"
shot=$(e2e_screenshot chooser.png)
# The list (its frame at 8, 26 of the client area, items of 15 pixels) shows three items: the first
# highlighted, text on the second and third, nothing on a fourth.
ink_in_row() {
  local row=$1 dx colour
  for dx in $(seq 4 2 60); do
    colour=$(e2e_pixel "$shot" $((X + 10 + dx)) $((Y + 28 + 15 * row + 7)))
    if [ "$colour" != "#FFFFFF" ]; then
      echo yes
      return
    fi
  done
  echo no
}
[ "$(ink_in_row 1)" = yes ] || e2e_fail "no second item in the list"
[ "$(ink_in_row 2)" = yes ] || e2e_fail "no third item in the list"
[ "$(ink_in_row 3)" = no ] || e2e_fail "a fourth item in the list"
e2e_double_click $((X + 40)) $((Y + 28 + 15 * 2 + 7))
e2e_wait_exit
expected="?$folder/German.cvl?!?$folder/Russian.cvl?"
[ "$(stored_languages)" = "$expected" ] || e2e_fail "stored \"$(stored_languages)\", expected \"$expected\""

# Another letter case is not the switch: the program starts with its main window (and says that it
# cannot read a document of that name); no chooser appears and the value stays.
e2e_start_program "$program" /selectlanguage "$folder"
e2e_wait_window "^Curvella - " >/dev/null
[ -z "$(xdotool search --onlyvisible --name "^Language$" 2>/dev/null || true)" ] || e2e_fail "a chooser appeared"
[ "$(stored_languages)" = "$expected" ] || e2e_fail "the value changed to \"$(stored_languages)\""
