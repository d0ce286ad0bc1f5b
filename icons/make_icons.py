#!/usr/bin/env python3
"""Draws the six 16x16 toolbar icons and writes them as GIF files.

The pictures are computed from a few shapes so that they can be redrawn
without an image editor; the GIF encoder is written out here because the
colour table sizes, the format version and the transparency block of each
file are part of the program's look. Run it from anywhere:

    python3 icons/make_icons.py

and commit the .gif files it writes next to itself.
"""

import math
import os
import struct

SIZE = 16

# ---- GIF writing -----------------------------------------------------------


def lzw_encode(pixels, min_code_size):
    """Variable-length LZW as GIF expects it, as a byte string."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, code_size = fresh_table()
    emit(clear, code_size)
    word = ()
    for pixel in pixels:
        candidate = word + (pixel,)
        if candidate in table:
            word = candidate
            continue
        emit(table[word], code_size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            # The decoder widens its codes one entry later than we add them.
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear, code_size)
            table, next_code, code_size = fresh_table()
        word = (pixel,)
    if word:
        emit(table[word], code_size)
    emit(end, code_size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def gif_bytes(version, palette, pixels, transparent=None):
    """One-image GIF with a global colour table of len(palette) entries."""
    table_size = len(palette)
    assert table_size in (2, 4, 8, 16, 32, 64, 128, 256)
    size_field = table_size.bit_length() - 2
    assert len(pixels) == SIZE * SIZE and max(pixels) < table_size
    data = bytearray(version)
    data += struct.pack("<HHBBB", SIZE, SIZE, 0x80 | (size_field << 4) | size_field, 0, 0)
    for red, green, blue in palette:
        data += bytes((red, green, blue))
    if transparent is not None:
        # Graphic control extension: no disposal, no delay, a transparent index.
        data += bytes((0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, transparent, 0x00))
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    min_code_size = max(2, size_field + 1)
    data.append(min_code_size)
    compressed = lzw_encode(pixels, min_code_size)
    for start in range(0, len(compressed), 255):
        block = compressed[start:start + 255]
        data.append(len(block))
        data += block
    data += b"\x00\x3b"
    return bytes(data)


# ---- drawing helpers -------------------------------------------------------


def blank():
    return [[0] * SIZE for _ in range(SIZE)]


def flatten(grid):
    return [index for row in grid for index in row]


def from_art(rows, legend):
    assert len(rows) == SIZE and all(len(r) == SIZE for r in rows)
    return [[legend[ch] for ch in row] for row in rows]


def outline(grid, inside, colour):
    """Paints the pixels of `inside` that touch a pixel outside it."""
    for y in range(SIZE):
        for x in range(SIZE):
            if not inside(x, y):
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if not inside(x + dx, y + dy):
                    grid[y][x] = colour
                    break


# ---- the pictures ----------------------------------------------------------

DARK_RED = (128, 0, 0)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def clear_icon():
    art = [
        "................",
        ".XX..........XX.",
        ".XXX........XXX.",
        "..XXX......XXX..",
        "...XXX....XXX...",
        "....XXX..XXX....",
        ".....XXXXXX.....",
        "......XXXX......",
        "......XXXX......",
        ".....XXXXXX.....",
        "....XXX..XXX....",
        "...XXX....XXX...",
        "..XXX......XXX..",
        ".XXX........XXX.",
        ".XX..........XX.",
        "................",
    ]
    return [WHITE, DARK_RED], flatten(from_art(art, {".": 0, "X": 1}))


PEN_PALETTE = [
    WHITE,  # 0 background
    BLACK,  # 1 outline and lead
    (250, 205, 40),  # 2 body
    (200, 150, 20),  # 3 body shade
    (235, 195, 145),  # 4 sharpened wood
    (150, 150, 150),  # 5 metal band
    DARK_RED,  # 6 cross
    (235, 120, 145),  # 7 eraser
]


def pen_grid():
    """A pencil lying on the diagonal, lead at the bottom left."""
    tip = (2.0, 13.0)
    grid = blank()

    def axis(x, y):
        # u along the pencil from the lead, v across it.
        dx, dy = x + 0.5 - tip[0], y + 0.5 - tip[1]
        return (dx - dy) / math.sqrt(2), (dx + dy) / math.sqrt(2)

    def half_width(u):
        if u < 0.0 or u > 15.0:
            return -1.0
        if u < 4.5:
            return 0.4 + u * 0.42  # the sharpened cone
        return 2.3

    def inside(x, y):
        if not (0 <= x < SIZE and 0 <= y < SIZE):
            return False
        u, v = axis(x, y)
        return abs(v) <= half_width(u)

    for y in range(SIZE):
        for x in range(SIZE):
            if not inside(x, y):
                continue
            u, v = axis(x, y)
            if u < 1.8:
                grid[y][x] = 1
            elif u < 4.5:
                grid[y][x] = 4
            elif u < 11.5:
                grid[y][x] = 3 if v > 0.6 else 2
            elif u < 13.0:
                grid[y][x] = 5
            else:
                grid[y][x] = 7
    outline(grid, inside, 1)
    return grid


def show_icon():
    return PEN_PALETTE, flatten(pen_grid())


def hide_icon():
    grid = pen_grid()
    # A small cross in the free corner at the bottom right.
    for i in range(5):
        for x, y in ((10 + i, 10 + i), (14 - i, 10 + i)):
            grid[y][x] = 6
    return PEN_PALETTE, flatten(grid)


def tune_icon():
    """A spanner: open jaw at the top right on a diagonal handle."""
    palette = [WHITE, BLACK, (170, 170, 175), (100, 100, 110)]
    head = (11.0, 5.0)
    grid = blank()

    def inside(x, y):
        if not (0 <= x < SIZE and 0 <= y < SIZE):
            return False
        px, py = x + 0.5, y + 0.5
        hx, hy = px - head[0], py - head[1]
        # Jaw: a slot cut from the head's centre towards the top right.
        along = (hx - hy) / math.sqrt(2)
        across = (hx + hy) / math.sqrt(2)
        if along > -0.5 and abs(across) < 1.3:
            return False
        if hx * hx + hy * hy <= 4.2 * 4.2:
            return True
        # Handle from the head down to the bottom left.
        dx, dy = px - 2.0, py - 14.0
        u = (dx - dy) / math.sqrt(2)
        v = (dx + dy) / math.sqrt(2)
        return 0.0 <= u <= 10.0 and abs(v) <= 1.5

    for y in range(SIZE):
        for x in range(SIZE):
            if inside(x, y):
                grid[y][x] = 2 if (x + 0.5) + (y + 0.5) < 16.5 else 3
    outline(grid, inside, 1)
    return palette, flatten(grid)


def text_icon():
    art = [
        "................",
        "................",
        ".KKKKKK.........",
        ".KKKKKK.........",
        "...KK...........",
        "...KK...RRRRRR..",
        "...KK...RRRRRR..",
        "...KK.....RR....",
        "...KK.....RR....",
        "...KK.....RR....",
        "...KK.....RR....",
        "...KK.....RR....",
        "..........RR....",
        "..........RR....",
        "..........RR....",
        "................",
    ]
    palette = [WHITE, BLACK, (255, 0, 0), (127, 127, 127)]
    return palette, flatten(from_art(art, {".": 0, "K": 1, "R": 2}))


def quit_icon():
    """The power symbol: an open ring with a bar through its gap."""
    palette = [
        WHITE,
        (170, 0, 0),  # 1 ring and bar; the rest of the table is unused
        (225, 110, 110),
        BLACK,
        (127, 127, 127),
        (255, 0, 0),
        (0, 128, 0),
        (0, 0, 128),
    ]
    centre = (8.0, 8.5)
    grid = blank()

    def inside(x, y):
        if not (0 <= x < SIZE and 0 <= y < SIZE):
            return False
        px, py = x + 0.5 - centre[0], y + 0.5 - centre[1]
        if abs(px) <= 1.0 and -7.5 <= py <= 0.5:
            return True
        radius = math.hypot(px, py)
        if not 4.4 <= radius <= 6.9:
            return False
        # Leave the ring open around the bar.
        return math.degrees(math.atan2(px, -py)) ** 2 > 38.0 ** 2

    for y in range(SIZE):
        for x in range(SIZE):
            if inside(x, y):
                grid[y][x] = 1
    return palette, flatten(grid)


ICONS = [
    # name, version, drawing, transparent index
    ("clear", b"GIF89a", clear_icon, 0),
    ("show", b"GIF87a", show_icon, None),
    ("hide", b"GIF87a", hide_icon, None),
    ("tune", b"GIF87a", tune_icon, None),
    ("text", b"GIF89a", text_icon, 0),
    ("quit", b"GIF87a", quit_icon, None),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, version, draw, transparent in ICONS:
        palette, pixels = draw()
        corners = {pixels[0], pixels[SIZE - 1], pixels[-SIZE], pixels[-1]}
        # The toolkit guesses the transparent colour from the corners.
        assert corners == {0}, name
        with open(os.path.join(here, name + ".gif"), "wb") as out:
            out.write(gif_bytes(version, palette, pixels, transparent))


if __name__ == "__main__":
    main()
