# Shared set-up of the simulator scenarios: `source` it from a scenario run as
#   bash scenario.sh path/to/vrel-sim
set -euo pipefail

SIM=${1:?usage: bash $0 path/to/vrel-sim}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vrel-scenario-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run_sim NAME ARGS... < script: runs the simulator on a fresh data folder $WORK/NAME, keeps its
# output in $WORK/NAME.out and its errors in $WORK/NAME.err, and fails the scenario if it fails.
run_sim() {
    local name=$1
    shift
    mkdir -p "$WORK/$name"
    local code=0
    "$SIM" --seed 7 --data-dir "$WORK/$name" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" || code=$?
    if [ "$code" -ne 0 ]; then
        cat "$WORK/$name.err" >&2
        fail "vrel-sim $* exited with $code"
    fi
}

# check_states NAME PYTHON: runs the checks on the JSON lines that run NAME printed. The checks see
# `states` (the parsed lines), `expect(condition, message)` and `cells(state, kind)`.
check_states() {
    python3 - "$WORK/$1.out" "$2" <<'PY'
import json, sys

lines = [line for line in open(sys.argv[1]) if line.strip()]
states = [json.loads(line) for line in lines]

def expect(condition, message):
    if not condition:
        print("FAIL: " + message, file=sys.stderr)
        sys.exit(1)

def cells(state, kind):
    """Flat indices of the cells whose block is of this kind."""
    return [i for i, cell in enumerate(state["board"]) if cell and cell["type"] == kind]

exec(sys.argv[2])
PY
}

# start_live NAME ARGS...: starts the simulator in the background on a fresh data folder $WORK/NAME,
# reading commands as they come. `send TEXT` gives it a line, `answer VAR` reads its next output
# line into VAR (false after 30 s without one), $LIVE_PID is its process id and $WORK/NAME.err
# holds its errors. Both pipe ends are held open read-write here first, so neither open can block
# on a simulator that failed to start.
start_live() {
    local name=$1
    shift
    mkdir -p "$WORK/$name"
    mkfifo "$WORK/$name.in" "$WORK/$name.answers"
    exec {LIVE_IN}<>"$WORK/$name.in" {LIVE_OUT}<>"$WORK/$name.answers"
    "$SIM" --data-dir "$WORK/$name" "$@" --script - <"$WORK/$name.in" >"$WORK/$name.answers" \
        2>"$WORK/$name.err" {LIVE_IN}>&- {LIVE_OUT}>&- &
    LIVE_PID=$!
    trap 'kill "$LIVE_PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
}

send() {
    echo "$1" >&"$LIVE_IN"
}

answer() {
    read -r -t 30 "$1" <&"$LIVE_OUT"
}

# end_live: closes the simulator's input and sets $LIVE_CODE to its exit code.
end_live() {
    exec {LIVE_IN}>&-
    LIVE_CODE=0
    wait "$LIVE_PID" || LIVE_CODE=$?
}
