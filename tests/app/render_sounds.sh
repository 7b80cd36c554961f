#!/usr/bin/env bash
# Renders the sound recipes to a temp folder and checks that the committed sound files are exactly
# what the recipes make now, byte for byte, and that no file is left over. A recorded sound (a clip
# with a file and no recipe) is not rendered and so not compared.
# Usage: render_sounds.sh RENDER_TOOL CONTENT_DIR
set -euo pipefail
tool=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" "$content" "$work"
status=0
for rendered in "$work"/*.wav; do
    name=$(basename "$rendered")
    if [[ ! -f $content/audio/$name ]]; then
        echo "FAIL: audio/$name is rendered from a recipe but not committed"
        status=1
    elif ! cmp -s "$rendered" "$content/audio/$name"; then
        echo "FAIL: audio/$name differs from what its recipe renders; run vrel-render-sounds $content"
        status=1
    fi
done
for committed in "$content"/audio/*.wav; do
    name=$(basename "$committed")
    if [[ ! -f $work/$name ]] && ! grep -qF "\"$name\"" "$content/audio/clips.json"; then
        echo "FAIL: audio/$name is committed but no clip names it"
        status=1
    fi
done
exit $status
