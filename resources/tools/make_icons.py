#!/usr/bin/env python3
"""Draws the removal tools' icons (16, 32 and 48 pixels, 32-bit with alpha).

Run once; the .ico files are committed. A round badge in the tool's colour with
a white cross (Vrelokpurge, everything goes) or a white minus (Vrelokstrip,
only the translation goes), over a small Czech flag stripe.
"""
import struct


def badge(size, colour, mark):
    px = []
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d = (dx * dx + dy * dy) ** 0.5
            if d > r + 0.5:
                row.append((0, 0, 0, 0))
                continue
            a = 255 if d <= r - 0.5 else int(255 * (r + 0.5 - d))
            rgb = colour
            t = max(1.0, size / 10.0)
            if mark == "cross" and (abs(dx - dy) <= t or abs(dx + dy) <= t) and d < r * 0.62:
                rgb = (255, 255, 255)
            if mark == "minus" and abs(dy) <= t and abs(dx) < r * 0.62:
                rgb = (255, 255, 255)
            # The flag stripe along the lower edge: white, red, blue wedge.
            if dy > r * 0.62:
                rgb = (17, 69, 126) if dx < -r * 0.3 else (215, 20, 26)
            row.append(rgb + (a,))
        px.append(row)
    return px


def dib(px):
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + xor + bytes(mask_row * size)


def ico(path, colour, mark):
    images = [dib(badge(s, colour, mark)) for s in (16, 32, 48)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip((16, 32, 48), images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


ico("vrelokpurge.ico", (180, 30, 40), "cross")
ico("vrelokstrip.ico", (30, 90, 160), "minus")
