#!/usr/bin/env python3
"""Draws the progress window's picture, splash.bmp: 488 x 246, 24 bits per pixel.

A night-blue gradient with a round emblem on the left (the Czech colours in a
ring) and a thin accent line above the title. Everything right of x = 200 stays
dark, because the window writes its title and step lines there in white.

Run once and commit the result: python3 resources/vrelok/make_splash.py
"""
import math
import os
import struct

WIDTH, HEIGHT = 488, 246
SAMPLES = 4  # per axis: edges are anti-aliased by supersampling

EMBLEM_X, EMBLEM_Y = 104.0, 123.0
RING_OUTER, RING_INNER, DISC = 70.0, 63.0, 58.0

TOP, BOTTOM = (20, 44, 82), (6, 14, 30)
RING = (62, 120, 190)
WHITE, RED, BLUE = (238, 240, 244), (206, 32, 46), (22, 68, 140)
ACCENT = (58, 110, 178)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def background(x, y):
    # Lighter towards the upper left, where the emblem sits.
    t = min(1.0, max(0.0, 0.75 * y / HEIGHT + 0.35 * x / WIDTH))
    colour = mix(TOP, BOTTOM, t)
    glow = math.exp(-((x - EMBLEM_X) ** 2 + (y - EMBLEM_Y) ** 2) / (2 * 95.0 ** 2))
    return mix(colour, (34, 70, 122), 0.45 * glow)


def flag(x, y):
    """The Czech flag filling the disc: white over red, a blue wedge from the hoist."""
    u = (x - (EMBLEM_X - DISC)) / (2 * DISC)  # 0..1 across the disc
    v = (y - (EMBLEM_Y - DISC)) / (2 * DISC)
    if u < 0.5 * (1 - abs(2 * v - 1)):
        return BLUE
    return WHITE if v < 0.5 else RED


def sample(x, y):
    r = math.hypot(x - EMBLEM_X, y - EMBLEM_Y)
    if r <= DISC:
        return flag(x, y)
    if RING_INNER <= r <= RING_OUTER:
        return RING
    if 210 <= x <= 468 and 70 <= y <= 72:
        # The accent line fades out to the right.
        return mix(ACCENT, background(x, y), (x - 210) / 258.0)
    return background(x, y)


def pixel(px, py):
    acc = [0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            for i in range(3):
                acc[i] += c[i]
    return tuple(int(round(v / SAMPLES ** 2)) for v in acc)


def bmp(width, height, rows):
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "splash.bmp")
    with open(out, "wb") as f:
        f.write(bmp(WIDTH, HEIGHT, rows))
    print(out)


if __name__ == "__main__":
    main()
