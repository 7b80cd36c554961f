# A run that ends early (a bad line, a game that cannot start, a signal) removes the temp content
# folder that --levels makes. Each run gets a temp folder of its own to look into.
source "$(dirname "$0")/../scenario_lib.sh"

mkdir -p "$WORK/levels" "$WORK/without-1"
printf 'SIZE 4/5\n6 6 6 6 6\n7 7 7 7 7\n6 6 6 6 6\n7 7 7 7 7\nSECTIONS 1\n' >"$WORK/levels/1.txt"
cp "$WORK/levels/1.txt" "$WORK/without-1/2.txt"

left_nothing() {
    local left
    left=$(ls -A "$WORK/$1.tmp")
    [ -z "$left" ] || fail "$2 left $left behind"
}

# run_to_end NAME LEVELS EXPECTED-CODE: pipes standard input into a run on LEVELS.
run_to_end() {
    mkdir -p "$WORK/$1.tmp"
    local code=0
    TMPDIR="$WORK/$1.tmp" "$SIM" --data-dir "$WORK/$1" --levels "$2" --script - >/dev/null \
        2>"$WORK/$1.err" || code=$?
    [ "$code" -eq "$3" ] || fail "$1: expected exit $3, got $code: $(cat "$WORK/$1.err")"
    left_nothing "$1" "$1"
}
printf 'state\nbogus\n' | run_to_end bad-line "$WORK/levels" 2
echo "state" | run_to_end no-level-1 "$WORK/without-1" 1

# A signal while the game waits for its next line ends it as that signal would, folder removed.
# PIPE: whoever read the answers went away.
for signal in INT TERM HUP PIPE; do
    mkdir -p "$WORK/$signal.tmp"
    set -m # a background job started without job control would ignore SIGINT
    TMPDIR="$WORK/$signal.tmp" start_live "$signal" --levels "$WORK/levels"
    set +m
    send "state"
    answer state || fail "SIG$signal: no answer to state: $(cat "$WORK/$signal.err")"
    [ -n "$(ls -A "$WORK/$signal.tmp")" ] || fail "SIG$signal: the run made no temp content folder"
    if [ "$signal" = PIPE ]; then
        exec {LIVE_OUT}<&-
        send "state"
    else
        kill -s "$signal" "$LIVE_PID"
    fi
    code=0
    wait "$LIVE_PID" 2>/dev/null || code=$?
    [ "$code" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal ended the simulator with $code"
    left_nothing "$signal" "SIG$signal"
    exec {LIVE_IN}>&-
    rm "$WORK/$signal.in" "$WORK/$signal.answers"
done
echo "aborted_run: ok"
