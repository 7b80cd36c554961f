# The simulator example of the README runs as written (with this build's simulator and a data
# folder of its own) and its chain stores the blows the README says it does.
source "$(dirname "$0")/../scenario_lib.sh"

readme=$(dirname "$0")/../../../README.md
example=$(sed -n '/^    build\/vrel-sim --seed 1/,/^    END$/p' "$readme" | sed 's/^    //')
[ -n "$example" ] || fail "no simulator example in $readme"
example=${example//build\/vrel-sim/\"\$SIM\"}
example=${example//\/tmp\/vrel/\"\$WORK\/readme\"}
mkdir -p "$WORK/readme"
SIM=$SIM WORK=$WORK bash -c "$example" >"$WORK/readme.out" 2>"$WORK/readme.err" ||
    fail "the README's example failed: $(cat "$WORK/readme.err")"
check_states readme '
expect(len(states) == 1, "the example prints one state, got %d" % len(states))
hud = states[-1]["hud"]
expect(hud["powerText"] == "POWER: 3", "the chain stored no blows: %s" % hud["powerText"])
'
grep -qF '"powerText":"POWER: 3"' "$readme" || fail "the README no longer shows the stored blows"
echo "readme_example: ok"
