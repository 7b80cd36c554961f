#!/usr/bin/env bash
# Runs the desktop game under a virtual display (Mesa's software GL, SDL's dummy audio) for five
# seconds of fixed frames while a script drags a chain across the board, then checks the
# screenshot: the board's cells against a replay of the same run, the runner's half for a picture.
# Usage: smoke.sh PATH/TO/vrel   (vrel-smoke-check is built next to it)
set -euo pipefail
vrel=$(realpath "$1")
checker=$(dirname "$vrel")/vrel-smoke-check
frames=300
seed=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
# No first-run tutorial: it greys out the blocks outside its prescribed chain.
echo '{"FinishedOnboarding": 1}' > "$work/data/prefs.json"

"$checker" script "$work/drag.txt"
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$vrel" --data-dir "$work/data" --size 540x960 --seed "$seed" --script "$work/drag.txt" \
    --screenshot "$work/shot.png" --frames "$frames" >"$work/game.log" 2>&1 || status=$?
grep -v '^ALSA lib' "$work/game.log" || true
if [ "${status:-0}" -ne 0 ]; then
    echo "FAIL: the game exited with status $status"
    exit 1
fi
if grep -F '] Art: ' "$work/game.log" >/dev/null; then
    echo "FAIL: the game showed placeholders for art it could not read (logged above)"
    exit 1
fi
if [ ! -s "$work/shot.png" ]; then
    echo "FAIL: the game wrote no screenshot"
    exit 1
fi
if [ ! -s "$work/data/analytics.jsonl" ]; then
    echo "FAIL: the game wrote no analytics report beside its preferences"
    exit 1
fi
if ! "$checker" check "$work/shot.png" "$work/drag.txt" "$frames" "$seed"; then
    keep=${TMPDIR:-/tmp}/vrel-smoke-failed.png
    cp "$work/shot.png" "$keep"
    echo "The screenshot is kept at $keep"
    exit 1
fi
