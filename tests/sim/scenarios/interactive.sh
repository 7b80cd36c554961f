# Standard input drives the game live: each command runs and answers as soon as its line arrives,
# and a bad line stops the simulator with its line number and exit code 2.
source "$(dirname "$0")/../scenario_lib.sh"

start_live live --seed 3
send "state"
answer first || fail "no answer to the first state while the input stayed open"
send "frames 3"
send "tap 270 900"
send "state"
answer second || fail "no answer to the second state"
send "prefs"
answer prefs || fail "no answer to prefs"
send "quit"
end_live
[ "$LIVE_CODE" -eq 0 ] || fail "quit ended the simulator with $LIVE_CODE: $(cat "$WORK/live.err")"

printf '%s\n%s\n%s\n' "$first" "$second" "$prefs" >"$WORK/live.out"
check_states live '
expect(states[0]["frame"] == 0, "the first state comes before any frame, got frame %s" % states[0]["frame"])
expect(states[1]["frame"] == 5, "frames 3 and a tap run five frames, got frame %s" % states[1]["frame"])
expect(abs(states[1]["time"] - 5 / 60) < 1e-4, "five frames are 5/60 s, got %s" % states[1]["time"])
expect(states[1]["scene"] == "Runner", "the scene Runner runs, got %s" % states[1]["scene"])
expect(isinstance(states[2], dict), "prefs prints one JSON object")
'

code=0
printf 'frames 2\nbogus 1\nstate\n' | "$SIM" --data-dir "$WORK/bad" --script - >"$WORK/bad.out" 2>"$WORK/bad.err" || code=$?
[ "$code" -eq 2 ] || fail "a bad command exits with 2, got $code"
grep -q '^stdin:2: unknown command "bogus"' "$WORK/bad.err" || fail "the bad command is named with its line: $(cat "$WORK/bad.err")"
[ ! -s "$WORK/bad.out" ] || fail "nothing after the bad line runs: $(cat "$WORK/bad.out")"
echo "interactive: ok"
