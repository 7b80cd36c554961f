#!/usr/bin/env bash
# Checks a file the install hands to the desktop with the tool distributions check it with.
#   check.sh metainfo FILE          appstreamcli validate --no-net
#   check.sh desktop FILE           desktop-file-validate, warnings included
#   check.sh manual FILE PROGRAM    groff's warnings, and every flag of PROGRAM --help described
#   check.sh icons DIR              DIR/NxN/vrel.png is an N by N PNG for every size the theme asks for
set -euo pipefail

need() {
    command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (Debian package $2)"; exit 1; }
}

case $1 in
metainfo)
    need appstreamcli appstream
    appstreamcli validate --no-net "$2"
    ;;
desktop)
    need desktop-file-validate desktop-file-utils
    # It exits 0 on some errors ("will be fatal in the future") and on warnings: both fail here.
    out=$(desktop-file-validate "$2" 2>&1) || { echo "$out"; exit 1; }
    echo "$out"
    ! grep -qE 'error:|warning:' <<<"$out"
    ;;
manual)
    need groff groff-base
    warnings=$(groff -man -ww -z -Tutf8 "$2" 2>&1)
    [ -z "$warnings" ] || { echo "FAIL: groff warns about $2:"; echo "$warnings"; exit 1; }
    missing=0
    for flag in $("$3" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        # In roff a hyphen is written \-.
        grep -qF -- "${flag//-/\\-}" "$2" || { echo "FAIL: $2 does not describe $flag"; missing=1; }
    done
    [ "$missing" -eq 0 ] && echo "ok: every flag of $(basename "$3") --help is described"
    ;;
icons)
    need python3 python3
    python3 - "$2" <<'PY'
import struct, sys
from pathlib import Path
failures = 0
for size in (16, 32, 48, 64, 128, 256, 512):
    png = Path(sys.argv[1]) / f"{size}x{size}" / "vrel.png"
    try:
        head = png.read_bytes()[:24]
    except OSError as e:
        print(f"FAIL: {e}")
        failures += 1
        continue
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        print(f"FAIL: {png} is not a PNG")
        failures += 1
        continue
    width, height = struct.unpack(">II", head[16:24])
    if (width, height) != (size, size):
        print(f"FAIL: {png} is {width}x{height}")
        failures += 1
sys.exit(1 if failures else 0)
PY
    ;;
*)
    echo "usage: check.sh metainfo|desktop|manual|icons ..." >&2
    exit 2
    ;;
esac
