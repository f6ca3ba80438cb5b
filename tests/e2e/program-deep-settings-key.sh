#!/usr/bin/env bash
# A settings store with a key 200,000 levels deep (damaged or hostile): the program starts, ends
# normally and writes its store back without that key, both when the key is the whole store and when
# it follows a complete store the program wrote. A key 43 levels deep with names of 1,000 bytes is kept
# and written back in the one key line it took. At exit the store is written once. Arguments: the
# program, the probe that counts the writes of a file.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
probe=$2
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The key "a\a\...\a" of 200,000 levels with a value.
deep_key() {
  awk 'BEGIN { printf "K a"; for (i = 1; i < 200000; i++) printf "\\a"; printf "\nS x=1\n" }'
}

# The key of 43 levels whose names are 1,000 letters each ("aaa...\bbb...\..."), with a value.
long_key() {
  awk 'BEGIN {
    printf "K "
    for (i = 0; i < 43; i++) {
      if (i) printf "\\"
      for (j = 0; j < 1000; j++) printf "%c", 97 + i % 26
    }
    printf "\nS Long=1\n"
  }'
}

# The number of levels of the store's deepest key.
deepest_key() {
  awk '/^K ./ { levels = gsub(/\\/, "&") + 1; if (levels > deepest) deepest = levels } END { print deepest + 0 }' \
    "$CURVELLA_STORE"
}

# Starts the program with the store as it is, closes it as a person does and checks that the store
# was written back once, without the deep key.
start_and_exit() {
  local before watch
  before=$(stat -c %Y.%s "$CURVELLA_STORE")
  curvella_start
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  e2e_wait_settled
  "$probe" writes "$CURVELLA_STORE" "$E2E_PROGRAM_PID" >"$E2E_TMP/writes.txt" &
  watch=$!
  e2e_wait_until "the probe does not watch the store" grep -q '^watching$' "$E2E_TMP/writes.txt"
  e2e_activate "$MAIN"
  e2e_key alt+F4
  e2e_wait_exit
  wait "$watch" || e2e_fail "the probe could not count the writes of the store"
  grep -qx 'writes 1' "$E2E_TMP/writes.txt" ||
    e2e_fail "at exit the store was written $(sed -n 's/^writes //p' "$E2E_TMP/writes.txt") times, not once"
  [ "$(stat -c %Y.%s "$CURVELLA_STORE")" != "$before" ] || e2e_fail "the store was not written back"
  ! grep -q '^K a\\' "$CURVELLA_STORE" || e2e_fail "the deep key stayed in the store"
  (($(deepest_key) <= 64)) || e2e_fail "the store holds a key $(deepest_key) levels deep"
  grep -q '^K Software\\Curvella' "$CURVELLA_STORE" || e2e_fail "the store lacks the program's key"
}

deep_key >"$CURVELLA_STORE"
start_and_exit

# The same key after a complete store and the long key: every key of the store is kept, and only
# those, the long key in one line.
complete="$E2E_TMP/complete.txt"
cp "$CURVELLA_STORE" "$complete"
long_key >>"$CURVELLA_STORE"
deep_key >>"$CURVELLA_STORE"
start_and_exit
(($(grep -c '^K aaaa' "$CURVELLA_STORE") == 1)) ||
  e2e_fail "the long key takes $(grep -c '^K aaaa' "$CURVELLA_STORE") key lines"
[ "$(grep -A 1 '^K aaaa' "$CURVELLA_STORE" | tail -n 1)" = "S Long=1" ] || e2e_fail "the long key lost its value"
diff <(grep '^K ' "$complete") <(grep '^K ' "$CURVELLA_STORE" | grep -v '^K aaaa') >/dev/null ||
  e2e_fail "the keys of the store changed: $(diff <(grep '^K ' "$complete") <(grep '^K ' "$CURVELLA_STORE") | head -c 400)"
