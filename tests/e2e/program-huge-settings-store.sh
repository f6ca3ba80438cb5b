#!/usr/bin/env bash
# A settings store of 2 GB of zero bytes (damaged): the program starts with the default layout (the
# Graph List and the Calculator docked at the left, the main window maximized) without reading the file
# into memory, and at exit replaces it with the store it writes when it starts without one.
# Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The store the program writes after a start without one.
curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_exit
fresh="$E2E_TMP/fresh.txt"
cp "$CURVELLA_STORE" "$fresh"

# A sparse file: it takes no disk space.
rm "$CURVELLA_STORE"
truncate -s 2G "$CURVELLA_STORE"

# Reading the whole file took many seconds: the window is waited for longer than usual, so that a
# program that reads it shows by its memory below.
E2E_WAIT=60 curvella_start
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_wait_maximized
E2E_WAIT=30 e2e_wait_settled

curvella_expect_default_layout "$(e2e_screenshot layout.png)"

# The most memory the program has held (kB): a program that read the file held more than its size.
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PROGRAM_PID/status")
e2e_log "peak memory: $((peak / 1024)) MB"
((peak < 600 * 1024)) || e2e_fail "the program held $((peak / 1024)) MB of memory: it read the 2 GB store"

curvella_exit

# The store written at exit is the program's own: small, with its header, and the keys of a start
# without a store.
size=$(stat -c %s "$CURVELLA_STORE")
((size < 1024 * 1024)) || e2e_fail "the store is $size bytes after exit"
[ "$(head -c 18 "$CURVELLA_STORE")" = "CurvellaSettings 1" ] ||
  e2e_fail "the store does not start with its header: \"$(head -c 40 "$CURVELLA_STORE" | tr -d '\0')\""
diff <(grep '^K ' "$fresh") <(grep '^K ' "$CURVELLA_STORE") >/dev/null ||
  e2e_fail "the keys of the store differ from those of a start without a store: $(diff <(grep '^K ' "$fresh") <(grep '^K ' "$CURVELLA_STORE") | head -n 5)"
