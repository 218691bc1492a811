#!/usr/bin/python3
"""Draws the demonstration skin's background: three 400 x 260 page frames
stacked top to bottom, each a dark panel with a header band and a tint of
its own, so that a screenshot shows which page is up."""

import struct
import sys
import zlib

WIDTH, HEIGHT, PAGES = 400, 260, 3
TINTS = [(34, 38, 46), (38, 44, 36), (46, 36, 38)]
HEADER = 26


def pixel(page, x, y):
    r, g, b = TINTS[page]
    if y < HEADER:
        return (r + 14, g + 14, b + 14)
    if y == HEADER or x == 0 or y == HEIGHT - 1 or x == WIDTH - 1:
        return (90, 96, 104)
    # A faint vertical gradient keeps the panel from looking flat.
    shade = (HEIGHT - y) // 26
    return (r + shade, g + shade, b + shade)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = bytearray()
    for page in range(PAGES):
        for y in range(HEIGHT):
            rows.append(0)
            for x in range(WIDTH):
                rows.extend(pixel(page, x, y))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT * PAGES, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/demo/DEMO_BG.png")
