# The balance report on two levels, two seeds and two strategies: every run is won and reported,
# slices merged give the very lines of the whole run, the plot is well-formed SVG with one line a
# strategy in each chart, and bad flags stop it with a message and status 2.
source "$(dirname "$0")/../scenario_lib.sh"

CONTENT="$(dirname "$0")/../../../content"
mkdir -p "$WORK/levels"
cp "$CONTENT/Levels/1.txt" "$CONTENT/Levels/2.txt" "$WORK/levels/"

balance() {
    "$SIM" --balance --levels "$WORK/levels" --seeds 1-2 --strategies greedy,casual "$@"
}

balance --jobs 2 --plot "$WORK/curve.svg" >"$WORK/all.jsonl" 2>"$WORK/all.err" || {
    cat "$WORK/all.err" >&2
    fail "the balance run failed"
}
grep -q "^8 runs played by 2 jobs in [0-9.]* s$" "$WORK/all.err" || fail "the run prints its time: $(tail -2 "$WORK/all.err")"
grep -q "level  strategy   win%" "$WORK/all.err" || fail "the run prints a table"

for i in 1 2 3; do
    balance --jobs 1 --shard "$i/3" >"$WORK/slice$i.jsonl" 2>/dev/null || fail "slice $i/3 failed"
done
"$SIM" --merge "$WORK/slice1.jsonl" "$WORK/slice2.jsonl" "$WORK/slice3.jsonl" >"$WORK/merged.jsonl" \
    2>"$WORK/merged.err" || fail "the merge failed: $(cat "$WORK/merged.err")"
diff "$WORK/all.jsonl" "$WORK/merged.jsonl" >&2 || fail "the merged slices differ from the whole run"

python3 - "$WORK/all.jsonl" "$WORK/curve.svg" <<'PY'
import json, sys
import xml.etree.ElementTree as ET

lines = [json.loads(line) for line in open(sys.argv[1])]
runs = [l for l in lines if l["kind"] == "run"]
summaries = [l for l in lines if l["kind"] == "summary"]

def expect(condition, message):
    if not condition:
        print("FAIL: " + message, file=sys.stderr)
        sys.exit(1)

expect(len(runs) == 8, "one line a run: %d" % len(runs))
expect(all(r["end"] == "won" and r["chains"] > 0 for r in runs), "every run wins: %s" % runs)
expect([(s["level"], s["strategy"]) for s in summaries] ==
       [(1, "greedy"), (1, "casual"), (2, "greedy"), (2, "casual")], "a summary a level and strategy")
expect(all(s["runs"] == 2 and s["won"] == 2 and 0 < s["winRate"] <= 1 for s in summaries), str(summaries))

svg = ET.parse(sys.argv[2]).getroot()
ns = "{http://www.w3.org/2000/svg}"
expect(svg.tag == ns + "svg", "an SVG document")
lines = sorted(p.get("id") for p in svg.iter(ns + "polyline"))
expect(lines == ["time-casual", "time-greedy", "winrate-casual", "winrate-greedy"], str(lines))
texts = [t.text for t in svg.iter(ns + "text")]
expect("greedy" in texts and "casual" in texts and "level" in texts, "a legend and labels: %s" % texts)
PY

for bad in "--seeds 5-1" "--shard 3/2" "--strategies greedy,clever"; do
    code=0
    # shellcheck disable=SC2086
    "$SIM" --balance $bad >/dev/null 2>"$WORK/bad.err" || code=$?
    [ "$code" -eq 2 ] || fail "--balance $bad exits with 2, not $code"
    grep -q "vrel-sim: --" "$WORK/bad.err" || fail "--balance $bad says why: $(cat "$WORK/bad.err")"
done
echo "balance: ok"
