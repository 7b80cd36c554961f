#!/usr/bin/env bash
# Runs the desktop game under a virtual display while a script plays level 1 until the weapon bar
# fills, presses its button and strikes a few weapon blows, then checks the screenshot: the fighter
# holds the weapon the bar names, the badge and the button show that weapon, and the full bar
# counts the blows left. The picture is kept as armed-weapon.png in the folder the test runs in.
# Usage: smoke_weapon.sh PATH/TO/vrel   (vrel-smoke-check is built next to it)
set -euo pipefail
vrel=$(realpath "$1")
checker=$(dirname "$vrel")/vrel-smoke-check
seed=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
echo '{"FinishedOnboarding": 1}' > "$work/data/prefs.json"

frames=$("$checker" armed-script "$work/armed.txt")
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$vrel" --data-dir "$work/data" --size 540x960 --seed "$seed" --script "$work/armed.txt" \
    --screenshot "$work/shot.png" --frames "$frames" >"$work/game.log" 2>&1 || status=$?
grep -v '^ALSA lib' "$work/game.log" || true
if [ "${status:-0}" -ne 0 ]; then
    echo "FAIL: the game exited with status $status"
    exit 1
fi
if [ ! -s "$work/shot.png" ]; then
    echo "FAIL: the game wrote no screenshot"
    exit 1
fi
cp "$work/shot.png" armed-weapon.png
"$checker" armed-check "$work/shot.png" "$work/armed.txt" "$frames" "$seed"
