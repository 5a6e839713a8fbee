#!/usr/bin/env python3
"""Draws the report logo: a 200 x 200 RGB PNG, written to the path given.

A navy rounded square holding a white "K" and an amber lens ring, drawn
with 4 x 4 supersampling so the edges are smooth. Only the standard
library is used, so the logo can be redrawn on any machine:

    python3 scripts/make_report_logo.py internal/report/assets/logo.png
"""
import math
import struct
import sys
import zlib

SIZE = 200
SAMPLES = 4
WHITE = (255, 255, 255)
NAVY = (26, 26, 46)
AMBER = (217, 119, 6)


def in_rounded_square(x, y):
    margin, radius = 8.0, 34.0
    lo, hi = margin + radius, SIZE - margin - radius
    cx, cy = min(max(x, lo), hi), min(max(y, lo), hi)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2


def in_letter_k(x, y):
    return (in_segment(x, y, 62, 50, 62, 150, 11)
            or in_segment(x, y, 66, 104, 122, 50, 10)
            or in_segment(x, y, 84, 88, 124, 150, 10))


def in_lens(x, y):
    d = math.hypot(x - 138, y - 132)
    return 21 <= d <= 29 or in_segment(x, y, 158, 152, 178, 172, 6)


def colour_at(x, y):
    if in_lens(x, y):
        return AMBER
    if not in_rounded_square(x, y):
        return WHITE
    return WHITE if in_letter_k(x, y) else NAVY


def pixel(px, py):
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            for i in range(3):
                total[i] += c[i]
    return bytes(round(t / SAMPLES ** 2) for t in total)


def png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 per row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = [b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    with open(sys.argv[1], "wb") as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
