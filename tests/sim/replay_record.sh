#!/usr/bin/env bash
# Records a short game in the simulator (two chains on level 1 and the fight they start) to
# RECORDING, and checks that the simulator replays it with every state hash matching. The file
# stays for the window's round trip and for the other build's replay (see run-tests).
# Usage: replay_record.sh PATH/TO/vrel-sim RECORDING
set -euo pipefail
sim=$1
recording=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$(dirname "$recording")"
# The window's round trip writes beside it afterwards; an older run's file must not linger for the
# other build to replay.
rm -f "$(dirname "$recording")"/*.jsonl
cat >"$work/play.txt" <<'END'
settle
chain 0 0 1 0 2 0 3 0
settle
chain 1 2 2 2 3 2 3 1 2 1
settle
chain 0 0 1 0 2 0
wait 4
END
"$sim" --seed 5 --data-dir "$work/data" --pref FinishedOnboarding=1 --script "$work/play.txt" \
    --record "$recording"
grep -q '"press":' "$recording" || { echo "FAIL: the recording holds no press"; exit 1; }
"$sim" --replay "$recording"
