#!/usr/bin/env python3
"""Replay scripts of one long stroke, for measuring what a stroke costs.

    bench/stroke_scripts.py KIND [MOTIONS] > stroke.orlek
    /usr/bin/time -v build/orlek-replay stroke.orlek > /dev/null

KIND is one of
  scribble  the pointer jumps between random places of the canvas (seeded)
  walk      a random walk of short steps that stays on the canvas (seeded)
  spiral    an Archimedean spiral out from the middle, turns 5 px apart
  hatch     rows 3 px apart drawn back and forth, at split 0 and merge 0
  zigzag    20-pixel teeth along a line, wrapped into rows
  loops     round one triangle again and again: every line of the stroke
            lies on one of three and touches many others
MOTIONS defaults to 1,000,000 (4,300 for the hatch).
"""

import math
import random
import sys

WIDTH, HEIGHT = 800, 600


def scribble(count, rng):
    return [(rng.randrange(WIDTH), rng.randrange(HEIGHT)) for _ in range(count)]


def walk(count, rng):
    x, y = WIDTH // 2, HEIGHT // 2
    points = []
    for _ in range(count):
        x = min(WIDTH - 1, max(0, x + rng.randrange(-6, 7)))
        y = min(HEIGHT - 1, max(0, y + rng.randrange(-6, 7)))
        points.append((x, y))
    return points


def spiral(count, _rng):
    # Out from the middle and back in again and again, turns 5 px apart,
    # about 3 px a motion.
    points = []
    angle, outwards = 0.0, True
    for _ in range(count):
        radius = 20.0 + 5.0 * angle / (2.0 * math.pi)
        angle += (3.0 / radius) if outwards else -(3.0 / radius)
        if radius > 280.0:
            outwards = False
        elif angle <= 0.0:
            outwards = True
        points.append((400 + round(radius * math.cos(angle)), 300 + round(radius * math.sin(angle))))
    return points


def hatch(count, _rng):
    # Rows 3 px apart, each a motion 6 px across and 3 px down (about 7 px),
    # in columns 2 px apart down the canvas: 30,000 px for 4,300 motions.
    points = []
    x0, y = 20, 20
    for i in range(count):
        points.append((x0 + 6 * (i % 2), y))
        y += 3
        if y > HEIGHT - 20:
            y = 20
            x0 += 2
    return points


def zigzag(count, _rng):
    points = []
    for i in range(count):
        row, column = divmod(i, 90)
        points.append((20 + 8 * column, 30 + 30 * (row % 18) + (0 if i % 2 else 20)))
    return points


def loops(count, _rng):
    corners = [(100, 100), (300, 160), (150, 300)]
    return [corners[i % 3] for i in range(count)]


KINDS = {"loops": loops, "scribble": scribble, "walk": walk, "spiral": spiral, "hatch": hatch, "zigzag": zigzag}


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    kind = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else (4300 if kind == "hatch" else 1000000)
    points = KINDS[kind](count, random.Random(1))
    out = sys.stdout
    if kind == "hatch":
        out.write("tune split 0\ntune merge 0\n")
    # Never move to where the pointer already is, as a real pointer would not.
    x, y = points[0]
    out.write(f"press L {x} {y}\n")
    for px, py in points[1:]:
        if (px, py) != (x, y):
            out.write(f"motion {px} {py}\n")
            x, y = px, py
    out.write(f"release L {x} {y}\n")


if __name__ == "__main__":
    main()
