# Runs the desktop game under a virtual display with Mesa's software GL and SDL's dummy audio,
# plays one chain with scripted pointer input, writes a screenshot and checks what it shows.
#   bash smoke.sh path/to/vrel
set -euo pipefail
GAME=${1:?usage: bash $0 path/to/vrel}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vrel-smoke-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

printf '{"FinishedOnboarding": 1}\n' >"$WORK/prefs.json"
# The Heart chain of level 1 (cells 11, 12, 13, 8, 7), as fractions of the view from the bottom left.
cat >"$WORK/input.txt" <<'END'
120 press 0.33 0.274
123 move 0.5 0.274
126 move 0.67 0.274
129 move 0.67 0.177
132 move 0.5 0.177
135 release 0.5 0.177
END

SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
    "$GAME" --data-dir "$WORK" --size 540x960 --seed 1 --script "$WORK/input.txt" \
    --screenshot "$WORK/shot.png" --frames 240 >"$WORK/game.log" 2>&1 || {
    cat "$WORK/game.log"
    echo "FAIL: the game did not run" >&2
    exit 1
}
[ -s "$WORK/shot.png" ] || { echo "FAIL: no screenshot was written" >&2; exit 1; }
grep -q '"Multiplier_Used"\|progression' "$WORK/analytics.jsonl" || { echo "FAIL: no level start was reported" >&2; exit 1; }
python3 "$HERE/check_screenshot.py" "$WORK/shot.png"
[ -z "${VREL_SMOKE_KEEP:-}" ] || cp "$WORK/shot.png" "$VREL_SMOKE_KEEP"
