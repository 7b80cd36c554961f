#!/usr/bin/env bash
# The game keeps its linked shader programs in the user's cache folder: the first run compiles
# them and leaves their binaries, the next loads them and draws the very same picture, and a
# damaged binary is named, compiled from source again and replaced.
# Usage: program_store.sh PATH/TO/vrel
set -euo pipefail
vrel=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
echo '{"FinishedOnboarding": 1}' > "$work/data/prefs.json"
programs="$work/cache/vrel/programs"

play() { # play NAME: a screenshot of a fixed run, with its log beside it
    XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
        xvfb-run -a -s "-screen 0 1024x1024x24" \
        "$vrel" --data-dir "$work/data" --size 540x960 --seed 1 --frames 60 --no-telemetry \
        --screenshot "$work/$1.png" >"$work/$1.log" 2>&1 ||
        { grep -v '^ALSA lib' "$work/$1.log"; echo "FAIL: the $1 run failed"; exit 1; }
}

play compiled
for name in mesh sky shape texture; do
    [ -s "$programs/$name.bin" ] || { ls -la "$programs" || true; echo "FAIL: no binary kept for '$name'"; exit 1; }
done
if grep -F 'compiles from source' "$work/compiled.log"; then
    echo "FAIL: a first run, with nothing kept yet, should not report anything about it"
    exit 1
fi

play loaded
if grep -F 'compiles from source' "$work/loaded.log"; then
    echo "FAIL: the second run did not load every program from its binary"
    exit 1
fi
cmp "$work/compiled.png" "$work/loaded.png" ||
    { echo "FAIL: programs loaded from their binaries draw another picture"; exit 1; }

head -c 100 "$programs/mesh.bin" > "$work/cut.bin" && mv "$work/cut.bin" "$programs/mesh.bin"
play damaged
grep -F "Program 'mesh' compiles from source: $programs/mesh.bin is cut short" "$work/damaged.log" >/dev/null ||
    { grep -v '^ALSA lib' "$work/damaged.log"; echo "FAIL: the damaged binary was not named"; exit 1; }
cmp "$work/compiled.png" "$work/damaged.png" ||
    { echo "FAIL: the run with a damaged binary drew another picture"; exit 1; }
play repaired
if grep -F 'compiles from source' "$work/repaired.log"; then
    echo "FAIL: the damaged binary was not replaced"
    exit 1
fi
echo "program store: kept, loaded, the same picture; a damaged binary replaced"
