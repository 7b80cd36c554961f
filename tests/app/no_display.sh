#!/usr/bin/env bash
# Without a display the game must stop at once with exit 1 and say why, not run unseen.
# Usage: no_display.sh PATH/TO/vrel
set -uo pipefail
vrel=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
    timeout 20 "$vrel" --data-dir "$work/data" >"$work/out.log" 2>&1
status=$?
elapsed=$(($(date +%s) - start))
if [ "$status" -ne 1 ]; then
    echo "FAIL: without a display the game exited with status $status (want 1)"
    cat "$work/out.log"
    exit 1
fi
if ! grep -q "no display" "$work/out.log"; then
    echo "FAIL: the game did not name the cause"
    cat "$work/out.log"
    exit 1
fi
if [ "$elapsed" -gt 10 ]; then
    echo "FAIL: the game took ${elapsed} s to give up"
    exit 1
fi
grep "no display" "$work/out.log"
