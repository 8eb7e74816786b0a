#!/usr/bin/env python3
"""Draws Tondrel's button images: 16x16.png and 32x32.png in four folders.

Pruvodce (the guide): a white open book on a blue tile. Eshop (the shop): a
white shopping bag on a green tile. The LessTen folders, used during the first
start, add an orange dot in the upper right corner to draw the eye.

Python's standard library only. Run once and commit the result:
python3 resources/tondrel/make_buttons.py
"""
import math
import os
import struct
import zlib

SAMPLES = 6  # per axis: edges are anti-aliased by supersampling
SIZES = (16, 32)

WHITE = (255, 255, 255)
GUIDE_TILE = (30, 96, 170)
SHOP_TILE = (34, 140, 82)
DOT = (245, 130, 20)


def in_rounded_square(x, y, inset, radius):
    lo, hi = inset + radius, 1.0 - inset - radius
    dx = max(lo - x, 0.0, x - hi)
    dy = max(lo - y, 0.0, y - hi)
    return inset <= x <= 1.0 - inset and inset <= y <= 1.0 - inset and dx * dx + dy * dy <= radius * radius


def in_convex(x, y, points):
    sign = 0
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            if sign == 0:
                sign = 1 if cross > 0 else -1
            elif (cross > 0) != (sign > 0):
                return False
    return True


def book(x, y):
    left = [(0.17, 0.30), (0.47, 0.37), (0.47, 0.79), (0.17, 0.72)]
    right = [(0.53, 0.37), (0.83, 0.30), (0.83, 0.72), (0.53, 0.79)]
    return in_convex(x, y, left) or in_convex(x, y, right)


def bag(x, y):
    body = [(0.22, 0.40), (0.78, 0.40), (0.83, 0.82), (0.17, 0.82)]
    r = math.hypot(x - 0.5, y - 0.40)
    handle = y <= 0.40 and 0.11 <= r <= 0.18
    return in_convex(x, y, body) or handle


def dot(x, y):
    return math.hypot(x - 0.80, y - 0.20) <= 0.19


def dot_ring(x, y):
    return math.hypot(x - 0.80, y - 0.20) <= 0.25


def sample(x, y, tile, figure, marked):
    if marked and dot(x, y):
        return DOT + (255,)
    if marked and dot_ring(x, y):
        return (0, 0, 0, 0)  # a clear gap sets the dot apart from the tile
    if not in_rounded_square(x, y, 0.04, 0.20):
        return (0, 0, 0, 0)
    return (WHITE if figure(x, y) else tile) + (255,)


def pixel(px, py, size, tile, figure, marked):
    r = g = b = a = 0.0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / size
            y = (py + (sy + 0.5) / SAMPLES) / size
            cr, cg, cb, ca = sample(x, y, tile, figure, marked)
            r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
    if a == 0:
        return (0, 0, 0, 0)
    return (round(r / a), round(g / a), round(b / a), round(a / SAMPLES ** 2))


def png(path, size, tile, figure, marked):
    rows = b""
    for py in range(size):
        rows += b"\x00" + b"".join(bytes(pixel(px, py, size, tile, figure, marked)) for px in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    buttons = [("Pruvodce", GUIDE_TILE, book), ("Eshop", SHOP_TILE, bag)]
    for name, tile, figure in buttons:
        for folder, marked in ((name, False), (os.path.join(name, "LessTen"), True)):
            os.makedirs(os.path.join(here, folder), exist_ok=True)
            for size in SIZES:
                png(os.path.join(here, folder, "%dx%d.png" % (size, size)), size, tile, figure, marked)


if __name__ == "__main__":
    main()
