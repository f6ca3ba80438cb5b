#!/usr/bin/env bash
# Two panels docked one above the other: the lower one dragged by its caption onto the upper one's
# caption joins it as a tab group. Argument: the demo program.
source "$(dirname "$0")/lib.sh"
program=$1

# Waits until the report names the tree, then sets CAPTION_<name>_{X,Y,W,H} from it.
dock_report() {
  local output=$1 tree=$2 deadline
  deadline=$(e2e_deadline)
  while e2e_before "$deadline"; do
    grep -qxF "tree $tree" "$output" 2>/dev/null && break
    sleep 0.1
  done
  grep -qxF "tree $tree" "$output" 2>/dev/null ||
    e2e_fail "the tree is not $tree: $(grep '^tree' "$output" 2>/dev/null || echo none)"
  local kind name x y w h
  while read -r kind name x y w h; do
    [ "$kind" = caption ] || continue
    printf -v "CAPTION_${name}_X" '%s' "$x"
    printf -v "CAPTION_${name}_Y" '%s' "$y"
    printf -v "CAPTION_${name}_W" '%s' "$w"
    printf -v "CAPTION_${name}_H" '%s' "$h"
  done <"$output"
}

# A drag with the left button (e2e_drag) in steps.
dock_drag() {
  e2e_drag "$1" "$2" "$3" "$4" 10
}

e2e_setup
out="$E2E_TMP/out.txt"
e2e_start_program "$program" --output "$out"
wid=$(e2e_wait_window "^Curvella Dock Demo$")
e2e_activate "$wid"
dock_report "$out" "V[AlphaForm BetaForm]"
e2e_screenshot before.png >/dev/null

dock_drag $((CAPTION_BetaForm_X + 30)) $((CAPTION_BetaForm_Y + CAPTION_BetaForm_H / 2)) \
  $((CAPTION_AlphaForm_X + 40)) $((CAPTION_AlphaForm_Y + CAPTION_AlphaForm_H / 2))
dock_report "$out" "V[T[BetaForm ~AlphaForm]]"

# The panel shown is Beta's: its colour fills the panel below its caption (once it is painted).
beta_shown() {
  [ "$(e2e_pixel "$(e2e_screenshot after.png)" $((CAPTION_BetaForm_X + 60)) \
    $((CAPTION_BetaForm_Y + CAPTION_BetaForm_H + 40)))" = "#A0D2FA" ]
}
e2e_wait_until "the tab group does not show Beta's panel (see after.png)" beta_shown
