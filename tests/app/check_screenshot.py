"""Checks a screenshot of the game (a PNG written by `vrel --screenshot`) as a player would see it:
the board's bottom row shows the kinds level 1 fixes there, and the runner view is not empty."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: unexpected PNG format (depth {depth}, colour type {colour})")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def patch(image, fx, fy, size=6):
    """Average colour of a small square at a fraction of the image (origin top left)."""
    width, height, channels, rows = image
    cx, cy = int(fx * width), int(fy * height)
    total, count = [0, 0, 0], 0
    for y in range(cy - size, cy + size):
        for x in range(cx - size, cx + size):
            px = rows[y][x * channels:x * channels + 3]
            total = [t + v for t, v in zip(total, px)]
            count += 1
    return [t / count / 255 for t in total]


def main():
    image = read_png(sys.argv[1])
    failures = []
    # Bottom row of level 1: four Fist blocks (blue) then a Kick block (green). The sample sits in
    # the upper left of each block, on its face colour rather than its icon.
    columns = [0.157, 0.33, 0.5, 0.67, 0.843]
    for column, fx in enumerate(columns):
        r, g, b = patch(image, fx - 0.05, 0.895)
        if column < 4 and not (b > 0.6 and b > r + 0.3):
            failures.append(f"cell {column} should show a Fist block (blue), got rgb {r:.2f} {g:.2f} {b:.2f}")
        if column == 4 and not (g > 0.6 and g > b + 0.3):
            failures.append(f"cell 4 should show a Kick block (green), got rgb {r:.2f} {g:.2f} {b:.2f}")
    # The runner view: sky, buildings and track give many different colours.
    samples = {tuple(round(v, 1) for v in patch(image, x / 10, y / 20, 2)) for x in range(1, 10) for y in range(1, 9)}
    if len(samples) < 6:
        failures.append(f"the runner view looks empty ({len(samples)} distinct colours)")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("screenshot: ok")


main()
