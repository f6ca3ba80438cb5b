#!/usr/bin/env bash
# The document windows by keys on a real X server, with three documents open (each shown maximised,
# the active one named in the main window's caption): Ctrl+Tab and Ctrl+F6 go to the next document
# in window order and with Shift to the previous one, reaching every document, whether the focus is in
# the document, the graph list or the calculator; Ctrl+F4 closes the active document. Alt+- opens the
# window menu of the maximised document at the start of the menu bar (Enter restores it), and that of a
# normal document (X maximises it); its Move and Size work by keys. Window > Minimize All leaves no
# document open in the window.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

curvella_start_laid_out
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
for n in 2 3; do
  e2e_wait_settled
  e2e_key ctrl+n
  curvella_wait_caption "^Curvella - \\[Untitled$n\\.cvg\\]$"
done

# Where the focus goes before the key: the document (it has it), or a click into the graph list or
# the calculator docked at the left.
focus_on() {
  case $1 in
    list) e2e_click $((X + 100)) $((Y + 250)) ;;
    calc) e2e_click $((X + 100)) $((Y + 600)) ;;
  esac
}

# focus, key, the active document after it. The document left goes to the back of the window order.
while read -r focus key active; do
  e2e_wait_settled
  focus_on "$focus"
  e2e_key "$key"
  curvella_wait_caption "^Curvella - \\[$active\\.cvg\\]$"
done <<'EOF'
doc  ctrl+Tab        Untitled2
list ctrl+Tab        Untitled1
calc ctrl+Tab        Untitled3
doc  ctrl+shift+Tab  Untitled1
list ctrl+shift+Tab  Untitled2
calc ctrl+shift+Tab  Untitled3
calc ctrl+F6         Untitled2
list ctrl+F6         Untitled1
doc  ctrl+shift+F6   Untitled2
list ctrl+shift+F6   Untitled3
calc ctrl+F4         Untitled2
EOF

# Alt+-: the maximised document's window menu drops down from the menu bar, Restore selected: Enter
# restores the document.
e2e_wait_settled
e2e_opens_menu e2e_key alt+minus
e2e_key Return
curvella_wait_caption '^Curvella$'

# Move and Size of the normal document's window menu by keys: each arrow moves the document 8 pixels,
# Return keeps the place and Esc puts the one before back; in a sizing the first arrow takes the pointer
# to the edge it picks, the next ones move that edge. The document's left and right ends show in a row
# of the screen below the other document: the first and the last pixel right of the docked panels that
# is not the workspace's grey.
document_ends() {
  convert "$(e2e_screenshot ends.png)" -crop "$((WIDTH - 240))x1+$((X + 240))+$((Y + 480))" +repage txt:- |
    awk -F'[,: ]+' '!/^#/ && !/#ABABAB/ { if (first == "") first = $1; last = $1 } END { print first, last }'
}
ends_are() {
  [ "$(document_ends)" = "$1 $2" ]
}
pointer_at() {
  [ "$(xdotool getmouselocation | cut -d' ' -f1)" = "x:$1" ]
}
# press <key> <left> <right>: once the program has settled, the key; the document's ends become these.
press() {
  e2e_wait_settled
  e2e_key "$1"
  e2e_wait_until "after $1 the document does not span $2 to $3 but $(document_ends)" ends_are "$2" "$3"
}
e2e_wait_settled
read -r left right <<<"$(document_ends)"
e2e_opens_menu e2e_key alt+minus
e2e_key m
press Right $((left + 8)) $((right + 8))
press Right $((left + 16)) $((right + 16))
press Return $((left + 16)) $((right + 16))
e2e_wait_settled
e2e_opens_menu e2e_key alt+minus
e2e_key m
press Left $((left + 8)) $((right + 8))
press Escape $((left + 16)) $((right + 16))
e2e_wait_settled
e2e_opens_menu e2e_key alt+minus
e2e_key s
e2e_wait_settled
e2e_key Right
e2e_wait_until "the pointer did not go to the document's right edge" pointer_at $((X + 240 + right + 16))
press Right $((left + 16)) $((right + 24))
press Return $((left + 16)) $((right + 24))
# Alt+- on the normal document: its own window menu; X maximises it.
e2e_wait_settled
e2e_opens_menu e2e_key alt+minus
e2e_key x
curvella_wait_caption '^Curvella - \[Untitled2\.cvg\]$'

# Window > Minimize All: no document is maximised any more, and none covers the middle of the
# document area, which shows the window's empty workspace.
e2e_wait_settled
e2e_opens_menu e2e_key alt+w
e2e_key m
curvella_wait_caption '^Curvella$'
e2e_wait_menus_closed
# The middle of the document area shows the workspace's grey (a normal document would cover it).
middle_is_workspace() {
  local shot
  shot=$(e2e_screenshot minimized.png)
  [ "$(e2e_pixel "$shot" $((X + 240 + (WIDTH - 240) / 2)) $((Y + 100 + (HEIGHT - 130) / 2)))" = "#ABABAB" ]
}
e2e_wait_until "a document still covers the middle of the document area" middle_is_workspace

curvella_exit
