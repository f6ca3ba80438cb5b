#!/usr/bin/env bash
# A settings store that the person running the program cannot read (owned by root with mode 600, as a
# run with sudo leaves it): the program says so once, at start, in an error that names the file, runs
# with the default settings, and at exit leaves the file as it was, so that its settings come back once
# it can be read. A store in a folder the person may not write in: at exit the program says once, in an
# error that names the file, that the run's settings are lost, and leaves the file as it was. The
# program runs as an ordinary user ("nobody" when the test runs as root, for whom root's file cannot be
# read; any other user gets a file of mode 000 of its own). Arguments: the program, the message dialog
# program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
CURVELLA_MESSAGE_DIALOG=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The store a run writes, with the settings of a document opened.
curvella_start "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
curvella_wait_caption '^Curvella - \[ThreeGraphs\.cvg\]$'
curvella_exit
[ "$(stored_recent_files)" = "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" ] ||
  e2e_fail "the first run stored the recent files \"$(stored_recent_files)\""

# The ordinary user gets the folders a desktop gives it; the store stays root's and unreadable to it.
run_as=()
user_program=$CURVELLA_PROGRAM
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || e2e_fail "setpriv is not installed: the program cannot run as an ordinary user"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 711 "$E2E_TMP"
  # The program and its language file, where the ordinary user may run them (the checkout may lie in
  # root's home).
  mkdir -m 755 "$E2E_TMP/program"
  cp "$CURVELLA_PROGRAM" "$(dirname "$CURVELLA_PROGRAM")"/*.cvl "$E2E_TMP/program/"
  user_program="$E2E_TMP/program/$(basename "$CURVELLA_PROGRAM")"
  for folder in home runtime-user xdg-user; do
    mkdir -m 700 "$E2E_TMP/$folder"
    chown 65534:65534 "$E2E_TMP/$folder"
  done
  chown 65534:65534 "$CURVELLA_CONFIG_DIR"
  chmod 600 "$CURVELLA_STORE"
  "${run_as[@]}" cat "$CURVELLA_STORE" >/dev/null 2>&1 && e2e_fail "the ordinary user can read root's store"
else
  mkdir -m 700 "$E2E_TMP/home" "$E2E_TMP/runtime-user" "$E2E_TMP/xdg-user"
  chmod 000 "$CURVELLA_STORE"
fi
# The state of the store, to show that a run left it as it was.
store_state() {
  echo "$(stat -c '%A %U %s %Y' "$CURVELLA_STORE") $(sha256sum <"$CURVELLA_STORE")"
}
before=$(store_state)

# Starts the program as the ordinary user.
start_as_user() {
  e2e_start_program "${run_as[@]}" env HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="$E2E_TMP/runtime-user" \
    XDG_CONFIG_HOME="$E2E_TMP/xdg-user" "$user_program"
}

# Told once, in an error that comes before the main window.
curvella_expect_error "$CURVELLA_UNREADABLE_STORE_ERROR"
start_as_user
curvella_close_start_warning warning.png
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_wait_maximized
curvella_exit

after=$(store_state)
[ "$after" = "$before" ] || e2e_fail "the store changed at exit: $before -> $after"
[ "$(ls -A "$CURVELLA_CONFIG_DIR")" = registry.txt ] ||
  e2e_fail "files beside the store after the run: $(ls -A "$CURVELLA_CONFIG_DIR" | tr '\n' ' ')"

# Once the file is the user's again, its settings are back.
if [ "$(id -u)" = 0 ]; then chown 65534:65534 "$CURVELLA_STORE"; else chmod 600 "$CURVELLA_STORE"; fi
start_as_user
MAIN=$(e2e_wait_window "^Curvella - ")
e2e_activate "$MAIN"
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
curvella_exit
[ "$(stored_recent_files)" = "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" ] ||
  e2e_fail "the recent files after the store could be read again: \"$(stored_recent_files)\""

# The folder of the store becomes one the user may not write in: the settings of the run are lost at
# exit, and the user is told so once, in an error after the main window closed.
curvella_expect_error "$CURVELLA_UNWRITABLE_STORE_ERROR"
chmod 555 "$CURVELLA_CONFIG_DIR"
before=$(store_state)
start_as_user
MAIN=$(e2e_wait_window "^Curvella - ")
curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
e2e_wait_settled
e2e_activate "$MAIN"
e2e_key alt+F4
curvella_close_error unwritable.png
e2e_wait_exit
after=$(store_state)
[ "$after" = "$before" ] || e2e_fail "the store in the folder that cannot be written changed: $before -> $after"
chmod 755 "$CURVELLA_CONFIG_DIR"
