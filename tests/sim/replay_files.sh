#!/usr/bin/env bash
# Replays in this build's simulator every recording another build left in FOLDER: the normal
# build's simulator recording must be there, its window's recording when it ran under a virtual
# display. A replay that differs, or a missing simulator recording, fails.
# Usage: replay_files.sh PATH/TO/vrel-sim FOLDER
set -euo pipefail
sim=$1
folder=$2

if [ ! -s "$folder/sim.jsonl" ]; then
    echo "FAIL: no simulator recording in $folder: run the other build's tests first"
    exit 1
fi
for recording in "$folder"/*.jsonl; do
    "$sim" --replay "$recording"
done
