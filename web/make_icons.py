#!/usr/bin/env python3
"""make_icons.py OUTDIR -- draws the page's PNG icons: the paw of icon.svg, with no library.

Writes icon-180.png (home screen of iOS), icon-192.png and icon-512.png (rounded tile) and
icon-maskable-512.png (full-bleed tile, the paw inside the safe circle a launcher may cut).
"""
import math
import os
import struct
import sys
import zlib

TILE = (0xF2, 0xA5, 0x41)
PAW = (0x2B, 0x1D, 0x14)
# (cx, cy, rx, ry, degrees) in a 100-unit box, as in icon.svg
SHAPES = [(50, 64, 19, 15, 0), (27, 44, 7.5, 9.5, -20), (41, 30, 8, 10.5, 0),
          (59, 30, 8, 10.5, 0), (73, 44, 7.5, 9.5, 20)]


def ellipse_distance(x, y, shape):
    """Approximate signed distance (in box units) from a point to an ellipse's outline."""
    cx, cy, rx, ry, deg = shape
    a = math.radians(-deg)
    dx, dy = x - cx, y - cy
    ux = dx * math.cos(a) - dy * math.sin(a)
    uy = dx * math.sin(a) + dy * math.cos(a)
    k = math.hypot(ux / rx, uy / ry)
    return (k - 1.0) * min(rx, ry)


def rounded_rect_distance(x, y, r):
    qx = abs(x - 50) - (50 - r)
    qy = abs(y - 50) - (50 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def coverage(distance, unit):
    return min(1.0, max(0.0, 0.5 - distance / unit))


def draw(size, maskable):
    unit = 100.0 / size   # box units per pixel
    scale = 0.72 if maskable else 1.0
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            x = (px + 0.5) * unit
            y = (py + 0.5) * unit
            tile = 1.0 if maskable else coverage(rounded_rect_distance(x, y, 22), unit)
            # the paw is drawn smaller around the centre on the maskable tile
            sx, sy = 50 + (x - 50) / scale, 50 + (y - 50) / scale
            paw = max(coverage(ellipse_distance(sx, sy, s) * scale, unit) for s in SHAPES)
            rgb = [TILE[c] * (1 - paw) + PAW[c] * paw for c in range(3)]
            row += bytes([round(rgb[0]), round(rgb[1]), round(rgb[2]), round(255 * tile)])
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        print("usage: make_icons.py OUTDIR", file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in [("icon-180.png", 180, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]:
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw(size, maskable))
    return 0


if __name__ == "__main__":
    sys.exit(main())
