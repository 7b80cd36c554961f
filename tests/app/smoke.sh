#!/usr/bin/env bash
# Runs the desktop game under a virtual display (Mesa's software GL, SDL's dummy audio) for five
# seconds of fixed frames while a script drags a chain across the board, then checks the
# screenshot: the board's cells against a replay of the same run, the runner's half for a picture.
# Then an idle player's hint, and level 1 played to its win screen.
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

# The same run on into the fight, then paused two ways: the pause menu (Escape), and the settings
# opened from the HUD's gear while the enemy fights. Each picture must show its panel; with
# VREL_SMOKE_SHOTS set to a folder, the pictures are kept there to be looked at.
shoot_panel() {
    local name=$1 frames=$2
    shift 2
    cp "$work/drag.txt" "$work/$name.txt"
    printf '%s\n' "$@" >>"$work/$name.txt"
    rm -rf "$work/data-$name"
    mkdir -p "$work/data-$name"
    echo '{"FinishedOnboarding": 1}' >"$work/data-$name/prefs.json"
    local code=0
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
        "$vrel" --data-dir "$work/data-$name" --size 540x960 --seed "$seed" --script "$work/$name.txt" \
        --screenshot "$work/$name.png" --frames "$frames" >"$work/$name.log" 2>&1 || code=$?
    if [ "$code" -ne 0 ] || ! "$checker" panel "$work/$name.png"; then
        grep -v '^ALSA lib' "$work/$name.log" || true
        echo "FAIL: the $name picture (exit $code)"
        exit 1
    fi
    if [ -n "${VREL_SMOKE_SHOTS:-}" ]; then
        mkdir -p "$VREL_SMOKE_SHOTS"
        cp "$work/$name.png" "$VREL_SMOKE_SHOTS/"
    fi
}
shoot_panel pause-menu 420 "400 key Escape"

# The pause menu's Quit (the focus wraps up to it from Resume) ends the game with status 0, saved.
printf '30 key Escape\n40 key Up\n50 key Enter\n' >"$work/quit.txt"
mkdir -p "$work/data-quit"
code=0
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 timeout 60 xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$vrel" --data-dir "$work/data-quit" --size 540x960 --seed "$seed" --script "$work/quit.txt" \
    >"$work/quit.log" 2>&1 || code=$?
if [ "$code" -ne 0 ] || [ ! -s "$work/data-quit/prefs.json" ]; then
    grep -v '^ALSA lib' "$work/quit.log" || true
    echo "FAIL: Quit in the pause menu ended the game with status $code, prefs.json written: $(ls "$work/data-quit")"
    exit 1
fi
# The gear sits at the top left of the HUD.
shoot_panel settings-paused-fight 240 "200 press 0.08 0.943" "201 release 0.08 0.943"

# One more run of the game from fresh preferences: NAME FRAMES [SCRIPT]; the screenshot is
# $work/NAME.png. With VREL_SMOKE_SHOTS set to a folder, the screenshots are kept there to look at.
shoot() {
    local name=$1 count=$2 script=${3:-}
    rm -rf "$work/$name" && mkdir -p "$work/$name"
    echo '{"FinishedOnboarding": 1}' > "$work/$name/prefs.json"
    local status=0
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
        "$vrel" --data-dir "$work/$name" --size 540x960 --seed "$seed" ${script:+--script "$script"} \
        --screenshot "$work/$name.png" --frames "$count" >"$work/$name.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || [ ! -s "$work/$name.png" ]; then
        grep -v '^ALSA lib' "$work/$name.log" || true
        echo "FAIL: the $name run exited with status $status or wrote no screenshot"
        exit 1
    fi
    if [ -n "${VREL_SMOKE_SHOTS:-}" ]; then
        cp "$work/$name.png" "$VREL_SMOKE_SHOTS/"
    fi
}

# A player who touches nothing for seven seconds is shown a chain by the hand.
hint_frames=420
shoot hint "$hint_frames"
"$checker" check-hint "$work/hint.png" "$hint_frames" "$seed"

# Level 1 played to its win: the chase camera is back by the time the win screen has been up for
# two seconds, and shows the fighter in its win pose.
won_at=$("$checker" win-script "$work/win.txt")
win_frames=$((won_at + 120))
shoot win "$win_frames" "$work/win.txt"
"$checker" check-win "$work/win.txt" "$win_frames" "$seed"
