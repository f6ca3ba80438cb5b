#!/usr/bin/env bash
# The program started with documents of many graphs on a busy processor (one processor shared with
# two busy loops), several times: each start shows the document, runs on for a few seconds without a
# toolkit warning (CURVELLA_STRICT=1 makes one fatal) and ends normally. Every poll of a drawing finds
# the windows to be painted whole (CURVELLA_TEST_REPAINT_ON_POLL), as a busy machine's late window-manager
# work leaves them: the toolkit must not paint a window while its painting polls.
# This test only sees what such starts show on a real display: a crash, a hang or a toolkit warning.
# It does not prove the rule that nothing paints inside a painting (with that rule taken out it still
# passed, as the toolkit happened not to warn): the PaintRule unit tests of the platform prove it.
# Arguments: the program.
source "$(dirname "$0")/lib.sh"
CURVELLA_PROGRAM=$1
e2e_setup
source "$(dirname "$0")/program-lib.sh"

export CURVELLA_STRICT=1 CURVELLA_TEST_REPAINT_ON_POLL=1
# The program has a third of one processor: its windows take longer to come than elsewhere.
E2E_WAIT=90
# The last processor this test may run on (nproc counts them, but under "taskset -c 4-6" the last is
# not nproc - 1).
read -r _ allowed < <(grep '^Cpus_allowed_list:' "/proc/$$/status")
cpu=${allowed##*[,-]}
busy=()
for _ in 1 2; do
  taskset -c "$cpu" sh -c 'while :; do :; done' &
  busy+=($!)
done
stop_busy() { kill "${busy[@]}" 2>/dev/null || true; }
trap 'status=$?; stop_busy; (exit $status); e2e_cleanup' EXIT

starts=${CURVELLA_BUSY_STARTS:-2}
for document in ManyGraphsStart.cvg ManyGraphsStart2.cvg; do
  for ((run = 1; run <= starts; run++)); do
    e2e_log "$document, start $run of $starts"
    e2e_start_program taskset -c "$cpu" "$CURVELLA_PROGRAM" "$CURVELLA_DOCUMENTS/$document"
    MAIN=$(e2e_wait_window "^Curvella - ")
    curvella_wait_caption "^Curvella - \[${document//./\\.}\]$"
    # It keeps running for a few seconds while it paints and the polls find the windows exposed.
    deadline=$((SECONDS + 4))
    while ((SECONDS < deadline)); do
      e2e_running "$E2E_PROGRAM_PID" || e2e_fail "the program ended: $(tail -n 20 "$E2E_TMP/program.log")"
      sleep 0.2
    done
    curvella_exit
    if grep -E "QWidget|QPainter|QBackingStore|Recursive|corrupted" "$E2E_TMP/program.log"; then
      e2e_fail "the program wrote toolkit warnings"
    fi
  done
done
