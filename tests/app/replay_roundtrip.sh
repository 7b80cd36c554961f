#!/usr/bin/env bash
# Under a virtual display: the window plays a scripted drag and records it, and the simulator
# replays that recording with every state hash matching; then the window replays the simulator's
# recording the same way. The window's recording is kept beside the simulator's for the other
# build's replay (see run-tests).
# Usage: replay_roundtrip.sh PATH/TO/vrel PATH/TO/vrel-sim FOLDER   (FOLDER holds sim.jsonl)
set -euo pipefail
vrel=$(realpath "$1")
sim=$2
folder=$3
checker=$(dirname "$vrel")/vrel-smoke-check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
echo '{"FinishedOnboarding": 1}' >"$work/data/prefs.json"
"$checker" script "$work/drag.txt"

run_window() {
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
        "$vrel" "$@" >"$work/game.log" 2>&1 || {
        status=$?
        grep -v '^ALSA lib' "$work/game.log" || true
        return $status
    }
}

run_window --size 540x960 --data-dir "$work/data" --seed 9 --script "$work/drag.txt" --record "$folder/window.jsonl" \
    --screenshot "$work/shot.png" --frames 240 ||
    { echo "FAIL: the window could not record its run"; exit 1; }
grep -q '"press":' "$folder/window.jsonl" || { echo "FAIL: the window recorded no press"; exit 1; }
"$sim" --replay "$folder/window.jsonl" || { echo "FAIL: the simulator replays the window's run otherwise"; exit 1; }

# Another window size: the replay plays in the view it recorded.
run_window --size 600x900 --replay "$folder/sim.jsonl" ||
    { echo "FAIL: the window replays the simulator's run otherwise"; exit 1; }
grep -q "all [0-9]* state hashes match" "$work/game.log" || { cat "$work/game.log"; exit 1; }
echo "replay_roundtrip: ok"
