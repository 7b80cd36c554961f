#!/usr/bin/env bash
# Plays the same scripted run (seed, frames, a chain dragged across the board) in two builds of
# the game and compares their last frames pixel by pixel: fewer than 1 % may differ. Made to show
# that a change of how the art is stored or drawn leaves the picture as it was.
# Usage: compare_screenshots.sh BEFORE/vrel AFTER/vrel [FRAMES]   (vrel-smoke-check beside AFTER)
set -euo pipefail
before=$(realpath "$1")
after=$(realpath "$2")
frames=${3:-300}
seed=1
checker=$(dirname "$after")/vrel-smoke-check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$checker" script "$work/drag.txt"
for side in before after; do
    mkdir -p "$work/$side"
    echo '{"FinishedOnboarding": 1}' >"$work/$side/prefs.json"
    game=$before
    [ "$side" = after ] && game=$after
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
        "$game" --data-dir "$work/$side" --size 540x960 --seed "$seed" --script "$work/drag.txt" \
        --screenshot "$work/$side/shot.png" --frames "$frames" >"$work/$side/game.log" 2>&1 ||
        { grep -v '^ALSA lib' "$work/$side/game.log"; echo "FAIL: the $side game failed"; exit 1; }
done
if [ -n "${KEEP_SCREENSHOTS:-}" ]; then
    cp "$work/before/shot.png" "$KEEP_SCREENSHOTS-before.png"
    cp "$work/after/shot.png" "$KEEP_SCREENSHOTS-after.png"
fi
"$checker" compare "$work/before/shot.png" "$work/after/shot.png"
