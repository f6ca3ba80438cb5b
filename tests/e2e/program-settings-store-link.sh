#!/usr/bin/env bash
# The settings store as a symbolic link. A link into a folder of dotfiles stays a link at exit, and the
# file it leads to gets the settings and keeps its permissions (600); no temporary is left beside either.
# A link to /dev/zero is no store that can be read: the program says so once, at start, in an error that
# names the file, and at exit the link still leads there. Arguments: the program, the message dialog
# program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_MESSAGE_DIALOG=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The store a run writes, moved into the dotfiles with a value of the person's own and linked to.
curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_exit
dotfiles="$E2E_TMP/dotfiles"
mkdir "$dotfiles"
mv "$CURVELLA_STORE" "$dotfiles/curvella.txt"
printf 'K Software\\Curvella\\Notes\nS Mine=kept\n' >>"$dotfiles/curvella.txt"
chmod 600 "$dotfiles/curvella.txt"
ln -s ../dotfiles/curvella.txt "$CURVELLA_STORE"

curvella_start "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
curvella_wait_caption '^Curvella - \[ThreeGraphs\.cvg\]$'
curvella_exit

[ -L "$CURVELLA_STORE" ] || e2e_fail "the store is no longer a link: $(ls -l "$CURVELLA_STORE")"
[ "$(readlink "$CURVELLA_STORE")" = ../dotfiles/curvella.txt ] ||
  e2e_fail "the link leads elsewhere: $(readlink "$CURVELLA_STORE")"
[ "$(stat -c %a "$dotfiles/curvella.txt")" = 600 ] ||
  e2e_fail "the linked file's permissions are $(stat -c %a "$dotfiles/curvella.txt")"
# Written through the link: the document opened joined the recent files, and the person's value stayed.
[ "$(stored_recent_files)" = "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" ] ||
  e2e_fail "recent files through the link: \"$(stored_recent_files)\""
grep -qx 'S Mine=kept' "$dotfiles/curvella.txt" || e2e_fail "the person's own value was lost"
[ "$(ls -A "$dotfiles")" = curvella.txt ] || e2e_fail "left in the dotfiles: $(ls -A "$dotfiles" | tr '\n' ' ')"
[ "$(ls -A "$CURVELLA_CONFIG_DIR")" = registry.txt ] ||
  e2e_fail "left beside the link: $(ls -A "$CURVELLA_CONFIG_DIR" | tr '\n' ' ')"

# A link to a device: told once, and left as it is.
rm "$CURVELLA_STORE"
ln -s /dev/zero "$CURVELLA_STORE"
curvella_expect_error "$CURVELLA_UNREADABLE_STORE_ERROR"
e2e_start_program "$CURVELLA_PROGRAM"
curvella_close_start_warning warning.png
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_exit
[ -L "$CURVELLA_STORE" ] && [ "$(readlink "$CURVELLA_STORE")" = /dev/zero ] ||
  e2e_fail "the link to /dev/zero became $(ls -l "$CURVELLA_STORE")"
[ "$(ls -A "$CURVELLA_CONFIG_DIR")" = registry.txt ] ||
  e2e_fail "left beside the link: $(ls -A "$CURVELLA_CONFIG_DIR" | tr '\n' ' ')"
