#!/usr/bin/env bash
# A settings store of 52 MB with a value of raw "=" and control characters, which earlier versions wrote
# back as three bytes each (157 MB, larger than any store that is read, so that the next start dropped
# every setting): at exit the store is written back in no more room than it took, and the next start
# still has the settings. Argument: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

# The store a run writes, with a document among the recent files and a value of 52 MB added.
curvella_start "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg"
curvella_wait_caption '^Curvella - \[ThreeGraphs\.cvg\]$'
curvella_exit
{
  printf 'K Software\\Curvella\\Notes\nS Raw='
  head -c 26000000 /dev/zero | tr '\0' '='
  head -c 26000000 /dev/zero | tr '\0' '\001'
  printf '\n'
} >>"$CURVELLA_STORE"
size=$(stat -c %s "$CURVELLA_STORE")

# Reading and writing 52 MB take seconds on a busy machine: the start and the end are waited for longer.
for run in 1 2; do
  E2E_WAIT=60 curvella_start
  curvella_wait_caption '^Curvella - \[Untitled1\.cvg\]$'
  E2E_WAIT=60 curvella_exit
  written=$(stat -c %s "$CURVELLA_STORE")
  ((written <= size)) || e2e_fail "run $run wrote the store of $size bytes back as $written bytes"
  [ "$(stored_recent_files)" = "$CURVELLA_DOCUMENTS/ThreeGraphs.cvg" ] ||
    e2e_fail "the recent files after run $run: \"$(stored_recent_files)\""
  [ "$(grep -c '^S Raw=' "$CURVELLA_STORE")" = 1 ] || e2e_fail "run $run lost the value of 52 MB"
done
