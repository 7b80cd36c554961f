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
