#!/usr/bin/env python3
"""Draws the pictures of the printed outputs (assets/imagens/*.bmp): a grey clover for the
slip header, a small product mark for footers and page headers, and the program's logo.
Pure Python, 24-bit BMP files; run from the repository folder."""
import math
import struct


def write_bmp(path, width, height, pixel):
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 23622, 23622, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


WHITE = (255, 255, 255)


def clover(x, y):
    cx, cy, r = 150, 130, 58
    leaves = [(cx, cy - r), (cx, cy + r), (cx - r, cy), (cx + r, cy)]
    for lx, ly in leaves:
        if (x - lx) ** 2 + (y - ly) ** 2 <= r * r:
            edge = (x - lx) ** 2 + (y - ly) ** 2 >= (r - 6) ** 2
            return (90, 90, 90) if edge else (160, 160, 160)
    # The stem, curving down to the right.
    t = (y - 190) / 100
    if 0 <= t <= 1 and abs(x - (cx + 40 * t * t)) <= 7:
        return (110, 110, 110)
    return WHITE


def product_mark(x, y):
    w, h, radius = 560, 220, 40
    inside_x = min(x, w - 1 - x)
    inside_y = min(y, h - 1 - y)
    if inside_x < radius and inside_y < radius:
        if (radius - inside_x) ** 2 + (radius - inside_y) ** 2 > radius * radius:
            return WHITE
    navy = (20, 40, 110)
    # A ring open to the right: the letter C.
    d = math.hypot(x - 110, y - 110)
    angle = abs(math.degrees(math.atan2(y - 110, x - 110)))
    if 50 <= d <= 80 and angle >= 40:
        return WHITE
    # Three bars of "text".
    for i, length in enumerate((330, 260, 300)):
        top = 50 + 45 * i
        if 210 <= x <= 210 + length and top <= y <= top + 22:
            return WHITE
    return navy


def logo(x, y):
    green = (0, 110, 60)
    d = math.hypot(x - 400, y - 220)
    if 190 <= d <= 210:
        return green
    # The letter Z: two bars and a diagonal.
    if 290 <= x <= 510 and (120 <= y <= 160 or 280 <= y <= 320):
        return green
    if 160 <= y <= 280:
        cx = 510 - (y - 160) * (220 / 120)
        if abs(x - cx) <= 24:
            return green
    if 440 <= y <= 470 and 200 <= x <= 600:
        return (20, 40, 110)
    return WHITE


write_bmp("assets/imagens/trevo_cinza.bmp", 300, 300, clover)
write_bmp("assets/imagens/corvane_peq.bmp", 560, 220, product_mark)
write_bmp("assets/imagens/logozephano.bmp", 800, 480, logo)
