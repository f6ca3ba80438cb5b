#!/usr/bin/env bash
# A settings store with a key 200,000 levels deep (damaged or hostile): the program starts, ends
# normally and writes its store back without that key, both when the key is the whole store and when
# it follows a complete store the program wrote. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The key "a\a\...\a" of 200,000 levels with a value.
deep_key() {
  awk 'BEGIN { printf "K a"; for (i = 1; i < 200000; i++) printf "\\a"; printf "\nS x=1\n" }'
}

# The number of levels of the store's deepest key.
deepest_key() {
  awk '/^K ./ { levels = gsub(/\\/, "&") + 1; if (levels > deepest) deepest = levels } END { print deepest + 0 }' \
    "$CURVELLA_STORE"
}

# Starts the program with the store as it is, closes it as a person does and checks that the store
# was written back without the deep key.
start_and_exit() {
  local before
  before=$(stat -c %Y.%s "$CURVELLA_STORE")
  curvella_start
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  curvella_exit
  [ "$(stat -c %Y.%s "$CURVELLA_STORE")" != "$before" ] || e2e_fail "the store was not written back"
  ! grep -q '^K a' "$CURVELLA_STORE" || e2e_fail "the deep key stayed in the store"
  (($(deepest_key) <= 64)) || e2e_fail "the store holds a key $(deepest_key) levels deep"
  grep -q '^K Software\\Curvella' "$CURVELLA_STORE" || e2e_fail "the store lacks the program's key"
}

deep_key >"$CURVELLA_STORE"
start_and_exit

# The same key after a complete store: every key of the store is kept, and only those.
complete="$E2E_TMP/complete.txt"
cp "$CURVELLA_STORE" "$complete"
deep_key >>"$CURVELLA_STORE"
start_and_exit
diff <(grep '^K ' "$complete") <(grep '^K ' "$CURVELLA_STORE") >/dev/null ||
  e2e_fail "the keys of the store changed: $(diff <(grep '^K ' "$complete") <(grep '^K ' "$CURVELLA_STORE") | head -n 5)"
