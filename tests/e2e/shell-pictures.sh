#!/usr/bin/env bash
# Pictures of a document on a real X server: Save As Picture writes a 16-colour bitmap of 400 x 300
# pixels, and a metafile with its signature; Copy As Picture puts the picture on the clipboard, where
# other programs find it as PNG. Arguments: the program, the probe.
source "$(dirname "$0")/lib.sh"
program=$1
probe=$2

e2e_setup
cd "$E2E_TMP"
"$probe" sample sample.cvg || e2e_fail "cannot write the sample document"
e2e_start_program "$program" "$E2E_TMP/sample.cvg"
wid=$(e2e_wait_window "^Curvella - \[sample.cvg\]$")
e2e_activate "$wid"
sleep 1

# The bitmap: size fields, then the file name, OK.
e2e_key alt+f u
dialog=$(e2e_wait_window "^Save As Picture$")
e2e_activate "$dialog"
e2e_key ctrl+a
e2e_type "400"
e2e_key Tab ctrl+a
e2e_type "300"
e2e_key Tab Tab ctrl+a
e2e_type "$E2E_TMP/picture"
e2e_key Return
e2e_wait_window_gone "^Save As Picture$"
for ((i = 0; i < 50; i++)); do [ -f picture.bmp ] && break; sleep 0.1; done
[ -f picture.bmp ] || e2e_fail "no picture.bmp"
[ "$(head -c 2 picture.bmp)" = "BM" ] || e2e_fail "picture.bmp does not start with BM"
bits=$(od -An -t u2 -j 28 -N 2 picture.bmp | tr -d ' ')
width=$(od -An -t d4 -j 18 -N 4 picture.bmp | tr -d ' ')
height=$(od -An -t d4 -j 22 -N 4 picture.bmp | tr -d ' ')
[ "$bits" = 4 ] || e2e_fail "picture.bmp has $bits bits per pixel, expected 4"
[ "$width x $height" = "400 x 300" ] || e2e_fail "picture.bmp is $width x $height"
convert picture.bmp picture.png

# The metafile: the EMF button (in the format group), the name, OK.
e2e_activate "$wid"
e2e_key alt+f u
dialog=$(e2e_wait_window "^Save As Picture$")
e2e_activate "$dialog"
e2e_window_geometry "$dialog"
e2e_click $((X + 248)) $((Y + 76))
e2e_click $((X + 60)) $((Y + 148))
e2e_key ctrl+a
e2e_type "$E2E_TMP/picture"
e2e_key Return
e2e_wait_window_gone "^Save As Picture$"
for ((i = 0; i < 50; i++)); do [ -f picture.emf ] && break; sleep 0.1; done
[ -f picture.emf ] || e2e_fail "no picture.emf"
[ "$(dd if=picture.emf bs=1 skip=40 count=4 2>/dev/null)" = " EMF" ] || e2e_fail "no EMF signature at byte 40"
info=$("$probe" emf picture.emf) || e2e_fail "picture.emf cannot be read back"
[[ "$info" == *"width 400 height 300" ]] || e2e_fail "picture.emf: $info"

# Copy As Picture: other programs find a PNG on the clipboard while the program runs.
e2e_activate "$wid"
e2e_key ctrl+c
dialog=$(e2e_wait_window "^Copy to Clipboard$")
e2e_activate "$dialog"
e2e_key Return
e2e_wait_window_gone "^Copy to Clipboard$"
sleep 0.5
formats=$("$probe" clipboard) || e2e_fail "the clipboard cannot be read"
grep -qx "image/png" <<<"$formats" || e2e_fail "the clipboard offers: $formats"
grep -qx "image/emf" <<<"$formats" || e2e_fail "no metafile on the clipboard: $formats"
