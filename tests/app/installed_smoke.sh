#!/usr/bin/env bash
# Installs the build to a temp prefix (stripped, with the tools), moves the prefix elsewhere and
# plays the installed game as tests/app/smoke.sh does, started through PATH from an unrelated
# folder, in a mount namespace where the source tree, the build tree and the configured prefix's
# content are covered by empty folders: only the moved install can give it its content. The game
# runs with --no-telemetry and must write no reports; the moved simulator has to play a chain too.
# Usage: installed_smoke.sh BUILD_DIR SOURCE_DIR CONFIGURED_CONTENT_DIR
# Exits 77 (skipped) where no mount namespace can be made.
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
configured=$3
frames=300
seed=1

if unshare --mount true 2>/dev/null; then
    isolate=(unshare --mount --propagation private)
elif unshare --map-root-user --mount true 2>/dev/null; then
    isolate=(unshare --map-root-user --mount --propagation private)
else
    echo "SKIP: no mount namespace can be made here (neither as root nor in a user namespace)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $work/ in
"$source_dir"/* | "$build"/*)
    echo "FAIL: the temp folder $work lies in a tree the run hides; set TMPDIR elsewhere"
    exit 1
    ;;
esac
cmake --install "$build" --prefix "$work/staged" --strip --component game >/dev/null
cmake --install "$build" --prefix "$work/staged" --strip --component tools >/dev/null
mv "$work/staged" "$work/moved"
prefix=$work/moved

# A stripped game of a few MB: no debug sections, no symbol table.
sections=$(readelf -S --wide "$prefix/bin/vrel")
if grep -qE '\.debug_|\.symtab' <<<"$sections"; then
    echo "FAIL: the installed game is not stripped"
    exit 1
fi
size=$(stat -c %s "$prefix/bin/vrel")
if [ "$size" -gt $((8 * 1024 * 1024)) ]; then
    echo "FAIL: the installed game is $size bytes"
    exit 1
fi
echo "installed: bin/vrel $size bytes, the whole prefix $(du -sb "$prefix" | cut -f1) bytes"

# The checker replays the run on the installed content; a copy of it has no build-tree marker.
mkdir -p "$work/tools" "$work/elsewhere" "$work/data"
cp "$build/vrel-smoke-check" "$work/tools/"
echo '{"FinishedOnboarding": 1}' >"$work/data/prefs.json"

cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
work=$1 prefix=$2 frames=$3 seed=$4
shift 4
for hidden in "$@"; do
    if [ -d "$hidden" ]; then
        mount -t tmpfs -o ro,size=4k vrel-hidden "$hidden"
    fi
done
for hidden in "$@"; do
    if [ -n "$(ls -A "$hidden" 2>/dev/null)" ]; then
        echo "FAIL: $hidden is still readable"
        exit 1
    fi
done
cd "$work/elsewhere"
export PATH="$prefix/bin:$PATH"
checker=$work/tools/vrel-smoke-check

"$checker" --content "$prefix/share/vrel/content" script "$work/drag.txt"
status=0
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x1024x24" \
    vrel --log-level debug --no-telemetry --data-dir "$work/data" --size 540x960 --seed "$seed" --script "$work/drag.txt" \
    --screenshot "$work/shot.png" --frames "$frames" >"$work/game.log" 2>&1 || status=$?
grep -v '^ALSA lib' "$work/game.log" | grep -v '\[debug\]' || true
if [ "$status" -ne 0 ]; then
    echo "FAIL: the installed game exited with status $status"
    exit 1
fi
reports=$(find "$work/data" -name '*.jsonl')
if [ -n "$reports" ]; then
    echo "FAIL: the game wrote reports with --no-telemetry: $reports"
    exit 1
fi
if ! grep -qF "Content from $prefix/share/vrel/content (installed beside the program)" "$work/game.log"; then
    echo "FAIL: the installed game did not say it read the moved install's content"
    exit 1
fi
if grep -F '] Art: ' "$work/game.log"; then
    echo "FAIL: the installed game lacks art files (shown above)"
    exit 1
fi
vrel-sim --check-content "$prefix/share/vrel/content" >"$work/check.out" 2>&1 ||
    { cat "$work/check.out"; echo "FAIL: the installed content does not pass its check"; exit 1; }
if [ ! -s "$work/shot.png" ]; then
    echo "FAIL: the installed game wrote no screenshot"
    exit 1
fi
"$checker" --content "$prefix/share/vrel/content" check "$work/shot.png" "$work/drag.txt" "$frames" "$seed"

printf 'settle\nchain 0 0 1 0 2 0 3 0\nsettle\nstate\n' |
    vrel-sim --seed 1 --data-dir "$work/sim" --pref FinishedOnboarding=1 >"$work/sim.out" 2>"$work/sim.err" ||
    { cat "$work/sim.err"; echo "FAIL: the installed simulator failed"; exit 1; }
grep -q '"powerText":"POWER: 3"' "$work/sim.out" ||
    { echo "FAIL: the installed simulator's chain stored no blows"; cat "$work/sim.out"; exit 1; }
echo "ok: the moved install plays from $PWD with the source tree out of reach"
INSIDE

hidden=("$source_dir" "$build" "$configured")
"${isolate[@]}" bash "$work/inside.sh" "$work" "$prefix" "$frames" "$seed" "${hidden[@]}" || {
    [ -s "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/vrel-installed-smoke-failed.png" &&
        echo "The screenshot is kept at ${TMPDIR:-/tmp}/vrel-installed-smoke-failed.png"
    exit 1
}
