#!/usr/bin/env bash
# Pictures of a document on a real X server: Save As Picture writes a 16-colour bitmap of 400 x 300
# pixels, and a metafile with its signature; Copy As Picture puts the picture on the clipboard, where
# other programs find it as PNG. Arguments: the program, the probe.
source "$(dirname "$0")/shell-lib.sh"
program=$1
probe=$2

e2e_setup
cd "$E2E_TMP"
"$probe" sample sample.cvg || e2e_fail "cannot write the sample document"
e2e_start_program "$program" "$E2E_TMP/sample.cvg"
wid=$(e2e_wait_window "^Curvella - \[sample.cvg\]$")

# The bitmap: the size fields, the file name (client places of the dialog's fields), OK.
dialog=$(e2e_open_dialog "$wid" "^Save As Picture$" alt+f u)
e2e_click_field "$dialog" 162 36
e2e_type "400"
e2e_click_field "$dialog" 162 64
e2e_type "300"
e2e_click_field "$dialog" 128 148
e2e_type "$E2E_TMP/picture"
e2e_click $((X + 211)) $((Y + 182))
e2e_wait_gone_or_show "^Save As Picture$"
e2e_wait_for_file picture.bmp
[ "$(head -c 2 picture.bmp)" = "BM" ] || e2e_fail "picture.bmp does not start with BM"
bits=$(od -An -t u2 -j 28 -N 2 picture.bmp | tr -d ' ')
width=$(od -An -t d4 -j 18 -N 4 picture.bmp | tr -d ' ')
height=$(od -An -t d4 -j 22 -N 4 picture.bmp | tr -d ' ')
[ "$bits" = 4 ] || e2e_fail "picture.bmp has $bits bits per pixel, expected 4"
[ "$width x $height" = "400 x 300" ] || e2e_fail "picture.bmp is $width x $height"
convert picture.bmp picture.png
# The legend under the plot shows each graph's sample, a line in the graph's colour drawn as the graph
# list draws it, left of its text.
for x in 150 160 170; do
  [ "$(e2e_pixel picture.png "$x" 262)" = "#FF0000" ] || e2e_fail "no red sample of y=5*sin(x) in the legend at $x,262"
  [ "$(e2e_pixel picture.png "$x" 280)" = "#0000FF" ] || e2e_fail "no blue sample of y=x^2/4-6 in the legend at $x,280"
done

# The metafile: the EMF button of the format group, the name, OK.
dialog=$(e2e_open_dialog "$wid" "^Save As Picture$" alt+f u)
e2e_window_geometry "$dialog"
# The EMF button is checked once the dot shows in its circle (247, 77 into the dialog).
emf_checked() {
  [ "$(e2e_pixel "$(e2e_screenshot format.png)" $((X + 247)) $((Y + 77)))" != "#FFFFFF" ]
}
e2e_click $((X + 249)) $((Y + 77))
e2e_wait_until "a click did not check the EMF button (see format.png)" emf_checked
e2e_click_field "$dialog" 128 148
e2e_type "$E2E_TMP/picture"
e2e_click $((X + 211)) $((Y + 182))
e2e_wait_gone_or_show "^Save As Picture$"
e2e_wait_for_file picture.emf
[ "$(dd if=picture.emf bs=1 skip=40 count=4 2>/dev/null)" = " EMF" ] || e2e_fail "no EMF signature at byte 40"
info=$("$probe" emf picture.emf) || e2e_fail "picture.emf cannot be read back"
[[ "$info" == *"width 400 height 300" ]] || e2e_fail "picture.emf: $info"

# Copy As Picture: other programs find a PNG on the clipboard while the program runs.
dialog=$(e2e_open_dialog "$wid" "^Copy to Clipboard$" ctrl+c)
e2e_key Return
e2e_wait_window_gone "^Copy to Clipboard$"
formats=""
deadline=$(e2e_deadline)
while e2e_before "$deadline"; do
  formats=$("$probe" clipboard || true)
  grep -qx "image/png" <<<"$formats" && break
  sleep 0.1
done
grep -qx "image/png" <<<"$formats" || e2e_fail "the clipboard offers: $formats"
grep -qx "image/emf" <<<"$formats" || e2e_fail "no metafile on the clipboard: $formats"
