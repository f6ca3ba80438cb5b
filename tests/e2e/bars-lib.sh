# Helpers of the bar framework's end-to-end tests: the demo form's report of where its bars and items
# are on the screen (F12), read into shell variables.

# Asks the demo form for its report and waits for it: sets BAR_<caption>_{STYLE,X,Y,W,H} and
# ITEM_<name>_{X,Y,W,H} (captions without blanks); the open menu's MENU_{X,Y,W,H} and its rows'
# MITEM_<name>_{X,Y,W,H} (MENU_X empty when no menu is open); HINT_{X,Y,W,H,TEXT} of a shown hint;
# LIST_{X,Y,W,H,ROW} of the colour combo's open list; SPIN_{X,Y,W,H} of the spin edit's buttons.
bars_report() {
  local output=$1 before
  before=$(grep -c '^end$' "$output" 2>/dev/null || true)
  e2e_key F12
  bars_read_report "$output" "$before"
}

# Waits for the report the demo writes by itself (a menu opened) after the given count of reports.
bars_wait_report() {
  bars_read_report "$1" "$2"
}

bars_report_count() {
  grep -c '^end$' "$1" 2>/dev/null || true
}

bars_read_report() {
  local output=$1 before=$2 lines
  local deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    [ "$(grep -c '^end$' "$output" 2>/dev/null || true)" -gt "${before:-0}" ] && break
    sleep 0.1
  done
  [ "$(grep -c '^end$' "$output" 2>/dev/null || true)" -gt "${before:-0}" ] || e2e_fail "the demo form wrote no report"
  # The last report only. awk reads to the end: leaving early would break tac's pipe (SIGPIPE).
  lines=$(tac "$output" | awk 'NR==1 && /^end$/{next} /^end$/{stop=1} !stop{print}' | tac)
  local kind name x y w h rest
  MENU_X="" MENU_Y="" MENU_W="" MENU_H="" HINT_X="" HINT_Y="" HINT_W="" HINT_H="" HINT_TEXT=""
  LIST_X="" LIST_Y="" LIST_W="" LIST_H="" LIST_ROW="" SPIN_X="" SPIN_Y="" SPIN_W="" SPIN_H=""
  while read -r kind rest; do
    case $kind in
      bar)
        local f
        read -r -a f <<<"$rest"
        # Captions may hold one blank ("Main Menu", "Status bar").
        if [[ ${f[1]} =~ ^[0-9]+$ ]]; then
          name=${f[0]}
          f=("${f[@]:1}")
        else
          name="${f[0]}${f[1]}"
          f=("${f[@]:2}")
        fi
        printf -v "BAR_${name}_STYLE" '%s' "${f[0]}"
        printf -v "BAR_${name}_X" '%s' "${f[1]}"
        printf -v "BAR_${name}_Y" '%s' "${f[2]}"
        printf -v "BAR_${name}_W" '%s' "${f[3]}"
        printf -v "BAR_${name}_H" '%s' "${f[4]}"
        ;;
      item)
        read -r name x y w h <<<"$rest"
        printf -v "ITEM_${name}_X" '%s' "$x"
        printf -v "ITEM_${name}_Y" '%s' "$y"
        printf -v "ITEM_${name}_W" '%s' "$w"
        printf -v "ITEM_${name}_H" '%s' "$h"
        ;;
      mitem)
        read -r name x y w h <<<"$rest"
        printf -v "MITEM_${name}_X" '%s' "$x"
        printf -v "MITEM_${name}_Y" '%s' "$y"
        printf -v "MITEM_${name}_W" '%s' "$w"
        printf -v "MITEM_${name}_H" '%s' "$h"
        ;;
      menu)
        read -r MENU_X MENU_Y MENU_W MENU_H <<<"$rest"
        ;;
      hint)
        read -r HINT_X HINT_Y HINT_W HINT_H HINT_TEXT <<<"$rest"
        ;;
      list)
        read -r LIST_X LIST_Y LIST_W LIST_H LIST_ROW <<<"$rest"
        ;;
      spinbuttons)
        read -r SPIN_X SPIN_Y SPIN_W SPIN_H <<<"$rest"
        ;;
    esac
  done <<<"$lines"
}

# A drag with the left button (e2e_drag) in steps.
bars_drag() {
  e2e_drag "$1" "$2" "$3" "$4" "${5:-8}"
}
