#!/usr/bin/env bash
# The program by keys alone, in three parts (E2E_WALK_PART; unset, all run one after the other):
# - dialogs: every dialog and message box opened by its key from the Graph List and closed by its key
#   gives the focus back to the list (Return then opens the selected graph's properties); after the
#   file dialog Alt alone still selects the menu bar; the Calculator's entry keeps the focus across a
#   dialog the same way.
# - menus: the underlined letter of every entry of every menu, and every shortcut the menus show,
#   does what the entry says; the last, File > Exit, ends the program.
# - focus: a field reached by keys has its text replaced by what is typed (a value put right after the
#   message on it, a dialog's formula shown again); the document takes the focus from a panel by the
#   keys that go to it and when the panel hides; a file that cannot be opened leaves the focus where
#   it was.
# A stand-in for the desktop's opener (xdg-open) first on PATH records the help page Help > Contents
# opens. Arguments: the program, the probe (it writes the long document of the menus part).
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
probe=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

opened="$E2E_TMP/opened.txt"
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"
document="$E2E_TMP/Three.cvg"

# Starts the program on a copy of the three-graph document, with the stand-in opener on PATH.
start() {
  cp "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" "$document"
  PATH="$E2E_TMP/bin:$PATH" curvella_start_laid_out "$document"
  curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
  e2e_window_geometry "$MAIN"
  main_x=$X main_y=$Y
  e2e_log "main window at $X,$Y"
  e2e_wait_settled
}

# Presses the keys one after the other; "menu:<key>" opens a menu and waits for it.
press() {
  local key
  for key in "$@"; do
    if [[ "$key" == menu:* ]]; then
      e2e_menu_key "${key#menu:}"
    else
      e2e_key "$key"
    fi
  done
}

# Opens a dialog with its keys, waits for its window, closes it with its key and waits until it is
# gone and the program has settled.
open_and_close() {
  local title=$1 close=$2
  shift 2
  press "$@"
  e2e_wait_window "$title" >/dev/null
  e2e_key "$close"
  e2e_wait_window_gone "$title"
  e2e_wait_settled
}

part_dialogs() {
  # The dialogs and boxes, each opened from the Graph List: the window's title, the key that closes
  # it, and the keys that open it.
  local dialogs=(
    "^Graph Properties$|Escape|Return"
    "^Add Graph$|Escape|Insert"
    "^Document Properties$|Escape|menu:alt+g d"
    "^Options$|Escape|menu:alt+e o"
    "^Value Table$|Escape|menu:alt+c v"
    "^Derivative$|Escape|menu:alt+c d"
    "^Tangent or Normal$|Escape|menu:alt+c t"
    "^Definite Integral$|Escape|menu:alt+c i"
    "^Page Setup$|Escape|menu:alt+f g"
    "^Analyze Function$|Escape|menu:alt+c a"
    "^Intersections$|Escape|menu:alt+c s"
    "^Save As Picture$|Escape|menu:alt+f u"
    "^Default Graph Properties$|Escape|menu:alt+g g"
    "^Print Graphs$|Escape|ctrl+p"
    "^Copy to Clipboard$|Escape|ctrl+c"
    "^Error$|Return|menu:alt+f x"
    "^Confirm$|Escape|Delete"
    "^Open$|Escape|ctrl+o"
  )
  local row title close keys
  # The first graph of the Graph List, clicked once: the list has the focus.
  e2e_click $((main_x + 120)) $((main_y + 98))
  e2e_wait_settled
  for row in "${dialogs[@]}"; do
    IFS='|' read -r title close keys <<<"$row"
    e2e_log "$title: $keys, then $close"
    # shellcheck disable=SC2086
    open_and_close "$title" "$close" $keys
    # The list has the focus again: Return opens the properties of its selected graph.
    open_and_close "^Graph Properties$" Escape Return
  done

  # Alt alone selects the menu bar (the release of the O of Ctrl+O went to the file dialog): Down then
  # opens the File menu.
  e2e_key alt
  e2e_menu_key Down
  e2e_key Escape Escape
  e2e_wait_menus_closed
  e2e_wait_settled

  # The Calculator's entry: "5+" typed, a dialog opened and closed by keys, "5" and Return typed. The
  # entry shows "5+5" and, a line below, "= 10": the widths of their text on the screen (a "5" or
  # "= 5" alone is less than half as wide), in the lines of 13 pixels below the panel's caption.
  local calculator=(
    "^Add Graph$|Escape|menu:alt+g a"
    "^Document Properties$|Escape|menu:alt+g d"
  )
  line_width() {
    convert "$1" -crop "100x13+$((main_x + 2))+$((main_y + 454 + 13 * $2))" +repage -fuzz 30% \
      -format "%w %@" info: | awk '{ split($2, box, "x"); print ($2 ~ /^0x0/ ? 0 : box[1]) }'
  }
  e2e_click $((main_x + 100)) $((main_y + 600))
  e2e_wait_settled
  local line=0 shot typed result
  for row in "${calculator[@]}"; do
    IFS='|' read -r title close keys <<<"$row"
    e2e_log "Calculator, $title: $keys, then $close"
    e2e_type "5+"
    e2e_wait_settled
    # shellcheck disable=SC2086
    open_and_close "$title" "$close" $keys
    e2e_type "5"
    e2e_key Return
    e2e_wait_settled
    shot=$(e2e_screenshot "calculator-$line.png")
    typed=$(line_width "$shot" "$line")
    result=$(line_width "$shot" $((line + 1)))
    ((typed >= 15 && result >= 18)) ||
      e2e_fail "the Calculator shows lines $typed and $result pixels wide, not \"5+5\" and \"= 10\" (see $(basename "$shot"))"
    line=$((line + 2))
  done
  curvella_exit
}

# ---- The menus ----

# A fingerprint of a part of the screen: the Graph List (its boxes and samples, not the selection),
# the Calculator, the bars, the document.
region_sum() {
  local geometry
  case $1 in
    list) geometry="85x300+$((main_x + 4))+$((main_y + 90))" ;;  # the boxes and samples
    calc) geometry="220x280+$((main_x + 4))+$((main_y + 480))" ;;  # below the first line
    bars) geometry="780x50+$((main_x + 4))+$((main_y + 35))" ;;
    plot) geometry="900x600+$((main_x + 300))+$((main_y + 110))" ;;
    icons) geometry="400x22+$((main_x + 236))+$((main_y + 728))" ;;  # the minimised documents
  esac
  import -window root -crop "$geometry" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# Presses the keys (as press does) and waits until the region has changed and the program settled.
press_changing() {
  local region=$1 before
  shift
  before=$(region_sum "$region")
  press "$@"
  changed() { [ "$(region_sum "$region")" != "$before" ]; }
  e2e_wait_until "$* did not change the $region" changed
  e2e_wait_settled
}

# The colours of the Graph List's rows (18 pixels apart below its caption), at the graph's sample.
list_rows() {
  local shot i
  shot=$(e2e_screenshot rows.png)
  for i in 0 1 2; do
    e2e_pixel "$shot" $((main_x + 36)) $((main_y + 98 + 18 * i))
  done | tr '\n' ' '
}

# Waits until the command prints the expected text.
wait_output() {
  local what=$1 expected=$2
  shift 2
  check() { [ "$("$@")" = "$expected" ]; }
  e2e_wait_until "$what: \"$("$@")\", expected \"$expected\"" check "$@"
}

# Presses the keys of a row and checks what the row says must follow:
#   window:<title>:<key>  that window opens; the key closes it
#   submenu               a sub-menu opens; Esc closes it and the menu
#   toggle:<region>       the region changes; the same keys bring it back
#   caption:<pattern>     the main window's caption; Alt+- X maximizes the document again
#   saved                 the document file is written
#   rows:<colours>        the Graph List shows rows of these colours
#   changes:<region>:<stage>:<after>  the stage is set first (keys, or click:<x>,<y> in the main
#                         window), then the keys change the region; the keys after bring the document
#                         back
#   finishes              a long document's computation stopped by Esc leaves its graphs without
#                         points: the keys compute them again (the status bar shows the progress until
#                         Esc); Ctrl+F4 closes the document
#   fullscreen            the plot alone covers the screen; Esc ends it
#   help                  the opener is given the help's front page
#   floating:<title>      that window of the program shows; the same keys close it
menu_row() {
  local keys=$1 check=$2 arg1=${3:-} arg2=${4:-} arg3=${5:-} before
  e2e_log "$keys: $check $arg1"
  case $check in
    window)
      # shellcheck disable=SC2086
      open_and_close "$arg1" "$arg2" $keys
      ;;
    submenu)
      local menus
      # shellcheck disable=SC2086
      press ${keys% *}
      menus=$(e2e_menu_windows | wc -l)
      e2e_key "${keys##* }"
      more_menus() { (($(e2e_menu_windows | wc -l) > menus)); }
      e2e_wait_until "no sub-menu opened after $keys" more_menus
      e2e_key Escape Escape
      e2e_wait_menus_closed
      e2e_wait_settled
      ;;
    toggle)
      before=$(region_sum "$arg1")
      # shellcheck disable=SC2086
      press_changing "$arg1" $keys
      # shellcheck disable=SC2086
      press $keys
      back() { [ "$(region_sum "$arg1")" = "$before" ]; }
      e2e_wait_until "$keys a second time did not bring the $arg1 back" back
      e2e_wait_settled
      ;;
    caption)
      # shellcheck disable=SC2086
      press $keys
      curvella_wait_caption "$arg1"
      e2e_wait_settled
      e2e_key alt+minus
      e2e_key x
      curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
      e2e_wait_settled
      ;;
    saved)
      touch -d '2001-01-01' "$document"
      # shellcheck disable=SC2086
      press $keys
      written() { [ "$(stat -c %Y "$document")" != "$(date -d 2001-01-01 +%s)" ]; }
      e2e_wait_until "$keys did not write the document" written
      e2e_wait_settled
      ;;
    rows)
      # shellcheck disable=SC2086
      press $keys
      e2e_wait_settled
      wait_output "the Graph List's rows after $keys" "$arg1" list_rows
      ;;
    changes)
      local step
      for step in $arg2; do
        if [[ "$step" == click:* ]]; then
          step=${step#click:}
          e2e_click $((main_x + ${step%,*})) $((main_y + ${step#*,}))
        else
          press "$step"
        fi
      done
      e2e_wait_settled
      # shellcheck disable=SC2086
      press_changing "$arg1" $keys
      if [ -n "$arg3" ]; then
        # shellcheck disable=SC2086
        press $arg3
        curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
        e2e_wait_settled
      fi
      ;;
    finishes)
      local ready
      ready=$(curvella_screen_status_sum)
      computing() { [ "$(curvella_screen_status_sum)" != "$ready" ]; }
      idle() { [ "$(curvella_screen_status_sum)" = "$ready" ]; }
      e2e_key ctrl+o
      e2e_wait_window "^Open$" >/dev/null
      e2e_type "$long"
      e2e_key Return
      e2e_wait_window_gone "^Open$"
      e2e_wait_until "the long document shows no progress" computing
      e2e_key Escape
      e2e_wait_until "Esc did not stop the long document's computation" idle
      # shellcheck disable=SC2086
      press $keys
      e2e_wait_menus_closed
      e2e_wait_until "$keys computed nothing" computing
      e2e_key Escape
      e2e_wait_until "Esc did not stop the computation $keys began" idle
      e2e_key ctrl+F4
      curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
      e2e_wait_settled
      ;;
    fullscreen)
      # shellcheck disable=SC2086
      press $keys
      white_corner() { [ "$(e2e_pixel "$(e2e_screenshot full.png)" 5 5)" = "#FFFFFF" ]; }
      e2e_wait_until "$keys did not cover the screen with the plot" white_corner
      e2e_wait_settled
      e2e_key Escape
      curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
      not_white() { [ "$(e2e_pixel "$(e2e_screenshot back.png)" 5 5)" != "#FFFFFF" ]; }
      e2e_wait_until "Esc did not end the full screen" not_white
      e2e_wait_settled
      ;;
    help)
      # shellcheck disable=SC2086
      press $keys
      local page
      page="file://$(realpath "$(dirname "$CURVELLA_PROGRAM")")/Quadrel/index.htm"
      wait_output "the opener was given" "$page" cat "$opened"
      e2e_wait_settled
      ;;
    floating)
      # shellcheck disable=SC2086
      press $keys
      e2e_wait_window "$arg1" >/dev/null
      e2e_wait_settled
      e2e_activate "$MAIN"
      # shellcheck disable=SC2086
      press $keys
      e2e_wait_window_gone "$arg1"
      e2e_wait_settled
      ;;
    *) e2e_fail "no such check: $check" ;;
  esac
}

part_menus() {
  local blue="#0000FF" red="#FF0000" green="#008000"
  # Four circles whose hundred negligible sine terms make each take seconds: Esc stops them.
  local long="$E2E_TMP/long.cvg" formula="x^2+y^2-({n}/2)^2" k
  for k in $(seq 1 100); do formula+="+sin(x*y+$k)/1000000000"; done
  "$probe" equations "$long" 4 200 "=0" "$formula" || e2e_fail "cannot write the long document"
  # The rows: keys, what follows, and its arguments. New documents are closed by Ctrl+F4 and by the
  # document's window menu (Alt+-, C); the Window menu's arrangements are undone by that menu's
  # Maximize (Alt+-, X). Standard Intervals follows a click on Zoom In; Arrange Icons puts the icon of
  # the minimised document (Alt+-, N) in the layer's row, in the layer's size.
  local rows=(
    "menu:alt+f n|caption|^Curvella - \[Untitled[0-9]+\.cvg\]$"
    "ctrl+n|caption|^Curvella - \[Untitled[0-9]+\.cvg\]$"
    "menu:alt+f o|window|^Open$|Escape"
    "ctrl+o|window|^Open$|Escape"
    "menu:alt+f m|window|^Import Table$|Escape"
    "menu:alt+f s|saved"
    "ctrl+s|saved"
    "menu:alt+f a|window|^Save As$|Escape"
    "menu:alt+f u|window|^Save As Picture$|Escape"
    "menu:alt+f x|window|^Error$|Return"
    "menu:alt+f g|window|^Page Setup$|Escape"
    "menu:alt+f p|window|^Print Graphs$|Escape"
    "ctrl+p|window|^Print Graphs$|Escape"
    "menu:alt+e c|window|^Copy to Clipboard$|Escape"
    "ctrl+c|window|^Copy to Clipboard$|Escape"
    "menu:alt+e l|toggle|bars"
    "menu:alt+e o|window|^Options$|Escape"
    "menu:alt+v g|toggle|list"
    "F4|toggle|list"
    "menu:alt+v t|submenu"
    "menu:alt+v f Return|toggle|bars"
    "menu:alt+v f f Return|fullscreen"
    "F5|fullscreen"
    "menu:alt+v l|submenu"
    "menu:alt+g a|window|^Add Graph$|Escape"
    "menu:alt+g t|window|^Add Graph$|Escape"
    "menu:alt+g f|finishes"
    "menu:alt+g d|window|^Document Properties$|Escape"
    "menu:alt+g s|submenu"
    "menu:alt+g s t|change-twice|plot|menu:alt+g s p"
    "menu:alt+g s s|changes|plot|click:305,35"
    "menu:alt+g g|window|^Default Graph Properties$|Escape"
    "menu:alt+c u|toggle|calc"
    "menu:alt+c f|floating|^Function Calculator$"
    "menu:alt+c v|window|^Value Table$|Escape"
    "menu:alt+c a|window|^Analyze Function$|Escape"
    "menu:alt+c s|window|^Intersections$|Escape"
    "menu:alt+c d|window|^Derivative$|Escape"
    "menu:alt+c t|window|^Tangent or Normal$|Escape"
    "menu:alt+c i|window|^Definite Integral$|Escape"
    "menu:alt+c r|window|^Error$|Return"
    "menu:alt+w c|caption|^Curvella$"
    "menu:alt+w h|caption|^Curvella$"
    "menu:alt+w v|caption|^Curvella$"
    "menu:alt+w m|caption|^Curvella$"
    "menu:alt+w a|changes|icons|menu:alt+minus n|menu:alt+minus x"
    "menu:alt+h c|help"
    "menu:alt+h a|window|^About$|Escape"
  )
  local row keys check arg1 arg2 arg3
  for row in "${rows[@]}"; do
    IFS='|' read -r keys check arg1 arg2 arg3 <<<"$row"
    case $check in
      caption)
        if [[ "$arg1" == *Untitled* ]]; then
          # A new document, closed again by its keys.
          # shellcheck disable=SC2086
          press $keys
          curvella_wait_caption "$arg1"
          e2e_wait_settled
          if [ "$keys" = ctrl+n ]; then e2e_key ctrl+F4; else press alt+minus c; fi
          curvella_wait_caption '^Curvella - \[Three\.cvg\]$'
          e2e_wait_settled
        else
          menu_row "$keys" caption "$arg1"
        fi
        ;;
      change-twice)
        # One entry changes the plot (the trigonometrical set's numbers), another changes it again (the
        # standard properties).
        e2e_log "$keys, then $arg2: the $arg1 changes each time"
        for keys in "$keys" "$arg2"; do
          # shellcheck disable=SC2086
          press_changing "$arg1" $keys
        done
        ;;
      *) menu_row "$keys" "$check" "$arg1" "$arg2" "$arg3" ;;
    esac
  done

  # Undo and Redo, by their letters and their shortcuts, of the first graph deleted from the list.
  e2e_click $((main_x + 120)) $((main_y + 98))
  e2e_wait_settled
  open_and_close "^Confirm$" Return Delete
  wait_output "the Graph List's rows after the deletion" "$red $green #FFFFFF " list_rows
  menu_row "menu:alt+e u" rows "$blue $red $green "
  menu_row "menu:alt+e r" rows "$red $green #FFFFFF "
  menu_row "ctrl+z" rows "$blue $red $green "
  menu_row "ctrl+y" rows "$red $green #FFFFFF "
  menu_row "ctrl+z" rows "$blue $red $green "

  # File > Exit ends the program once its question on the changed document is answered No.
  e2e_log "menu:alt+f e: the program asks to save the document and ends"
  press menu:alt+f e
  e2e_wait_window "^Confirm$" >/dev/null
  e2e_key n
  e2e_wait_exit
}

# ---- The focus ----

# Checks where the focus is by Shift+F10, which opens the context menu of the window that has it at
# that window's corner: "document" (right of the panels) or "list" (the Graph List, left).
expect_focus() {
  local where=$1 after=$2 before menu
  before=$(e2e_menu_windows)
  e2e_menu_key shift+F10
  menu=$(comm -13 <(echo "$before") <(e2e_menu_windows) | head -n 1)
  e2e_window_geometry "$menu"
  if [ "$where" = document ]; then
    ((X >= main_x + 200)) || e2e_fail "after $after Shift+F10 opened a menu at $X,$Y, not the document's"
  else
    ((X < main_x + 200)) || e2e_fail "after $after Shift+F10 opened a menu at $X,$Y, not the Graph List's"
  fi
  e2e_key Escape
  e2e_wait_menus_closed
  e2e_wait_settled
}

# The error box the last key brought, answered by Return once it shows.
error_answered() {
  e2e_wait_window "^Error$" >/dev/null
  e2e_wait_settled
  e2e_key Return
  e2e_wait_window_gone "^Error$"
  e2e_wait_settled
}

# Analyze Function by its keys, the formula typed into it: its results show; Esc closes them and the
# dialog, which is kept for its next showing.
analyze() {
  press menu:alt+c a
  e2e_wait_window "^Analyze Function$" >/dev/null
  e2e_wait_settled
  e2e_type "$1"
  e2e_key Return
  e2e_wait_window "^Analysis Results$" >/dev/null
  e2e_wait_settled
  e2e_key Escape
  e2e_wait_window_gone "^Analysis Results$"
  e2e_wait_window "^Analyze Function$" >/dev/null
  e2e_wait_settled
  e2e_key Escape
  e2e_wait_window_gone "^Analyze Function$"
  e2e_wait_settled
}

part_focus() {
  local damaged="$E2E_TMP/Damaged.cvg" row keys panel hides
  printf 'Not a document of any kind\n' >"$damaged"

  # Document Properties: the maximum of X typed wrong; after the message the corrected value replaces it
  # and the dialog closes.
  e2e_log "Document Properties: a wrong maximum of X, then the right one"
  press menu:alt+g d
  e2e_wait_window "^Document Properties$" >/dev/null
  e2e_wait_settled
  e2e_key Tab Tab ctrl+a
  e2e_key minus 2 0
  e2e_key Return
  error_answered
  e2e_type 5
  e2e_key Return
  e2e_wait_window_gone "^Document Properties$"
  e2e_wait_settled

  # Analyze Function shown again: the new formula replaces the old one (added to it, "x-2.50.5*x" is
  # no formula and a message follows instead of the results).
  e2e_log "Analyze Function, twice"
  analyze "x-2.5"
  analyze "0.5*x"

  # File > Open of a damaged file from the Graph List: after the message the list has the focus again.
  e2e_log "a damaged file opened from the Graph List"
  e2e_click $((main_x + 120)) $((main_y + 98))
  curvella_open_by_keys "$damaged"
  error_answered
  expect_focus list "the failed Open"

  # The only document takes the focus from a panel by the keys that go to a document, and when
  # the panel that has the focus hides (the same keys show it again).
  for row in "ctrl+F6|list|" "ctrl+Tab|calc|" "menu:alt+w Up Return|list|" "F4|list|hides" \
    "menu:alt+c u|calc|hides"; do
    IFS='|' read -r keys panel hides <<<"$row"
    e2e_log "$keys, from the $panel"
    if [ "$panel" = calc ]; then
      e2e_click $((main_x + 100)) $((main_y + 600))
    else
      e2e_click $((main_x + 120)) $((main_y + 98))
    fi
    e2e_wait_settled
    # shellcheck disable=SC2086
    press $keys
    e2e_wait_menus_closed
    e2e_wait_settled
    expect_focus document "$keys"
    if [ -n "$hides" ]; then
      # shellcheck disable=SC2086
      press $keys
      e2e_wait_settled
    fi
  done
  # The document was changed: Alt+F4, and No to saving it.
  e2e_key alt+F4
  e2e_wait_window "^Confirm$" >/dev/null
  e2e_key n
  e2e_wait_exit
}

case ${E2E_WALK_PART:-} in
  dialogs | menus | focus)
    start
    "part_${E2E_WALK_PART}"
    ;;
  "")
    start
    part_dialogs
    start
    part_menus
    start
    part_focus
    ;;
  *) e2e_fail "no part \"$E2E_WALK_PART\"" ;;
esac
