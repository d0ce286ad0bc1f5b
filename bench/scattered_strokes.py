#!/usr/bin/env python3
"""Replay script of many short one-line strokes scattered over the canvas,
for measuring what a long session holds (drawing and undo history).

    bench/scattered_strokes.py [STROKES] > strokes.orlek
    /usr/bin/time -v build/orlek-replay strokes.orlek > /dev/null

STROKES defaults to 2,000. Each stroke is a straight press-drag-release of
30, 60 or 90 pixels in one of 12 directions (seeded, so every run is the same).
"""

import math
import random
import sys

WIDTH, HEIGHT = 800, 600
MOTIONS = 6
# Few directions and lengths, as a hand repeats itself: many lines are
# parallel or of equal length to many others, so relations abound.
DIRECTIONS = 12
LENGTHS = (30.0, 60.0, 90.0)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    rng = random.Random(1)
    out = sys.stdout
    for _ in range(count):
        x0, y0 = rng.randrange(40, WIDTH - 40), rng.randrange(40, HEIGHT - 40)
        angle = rng.randrange(DIRECTIONS) * 2.0 * math.pi / DIRECTIONS
        length = rng.choice(LENGTHS)
        x1 = min(WIDTH - 1, max(0, round(x0 + length * math.cos(angle))))
        y1 = min(HEIGHT - 1, max(0, round(y0 + length * math.sin(angle))))
        out.write(f"press L {x0} {y0}\n")
        last = (x0, y0)
        for i in range(1, MOTIONS + 1):
            p = (round(x0 + (x1 - x0) * i / MOTIONS), round(y0 + (y1 - y0) * i / MOTIONS))
            if p != last:
                out.write(f"motion {p[0]} {p[1]}\n")
                last = p
        out.write(f"release L {last[0]} {last[1]}\n")


if __name__ == "__main__":
    main()
