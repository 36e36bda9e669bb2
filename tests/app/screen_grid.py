#!/usr/bin/env python3
"""A loose picture of a screen: reads an X window dump (xwd, 24 or 32 bits a pixel) from stdin
and prints the average colour of each cell of a COLS x ROWS grid, one row a line, as RRGGBB.

    screen_grid.py COLS ROWS              prints the grid
    screen_grid.py COLS ROWS GOLDEN       compares with a grid printed earlier: each channel may
                                          differ by TOLERANCE (40), and up to a tenth of the
                                          cells may differ more; exits 1 otherwise
"""
import sys

from xwd2png import read_xwd

TOLERANCE = 40


def grid(data, cols, rows):
    width, height, row = read_xwd(data)
    cells = []
    for r in range(rows):
        y0, y1 = r * height // rows, (r + 1) * height // rows
        # Every second pixel each way is enough for an average.
        lines = [row(y) for y in range(y0, y1, 2)]
        line_cells = []
        for c in range(cols):
            x0, x1 = c * width // cols, (c + 1) * width // cols
            n = len(lines) * len(range(x0, x1, 2))
            total = [sum(sum(line[x0 * 3 + k:x1 * 3:6]) for line in lines) for k in range(3)]
            line_cells.append(tuple(v // max(n, 1) for v in total))
        cells.append(line_cells)
    return cells


def text(cells):
    return "\n".join(" ".join("%02X%02X%02X" % c for c in line) for line in cells)


def parse(golden):
    cells = []
    for line in golden.split("\n"):
        if line.strip() and not line.startswith("#"):
            cells.append([tuple(int(w[i:i + 2], 16) for i in (0, 2, 4)) for w in line.split()])
    return cells


def main():
    cols, rows = int(sys.argv[1]), int(sys.argv[2])
    cells = grid(sys.stdin.buffer.read(), cols, rows)
    if len(sys.argv) < 4:
        print(text(cells))
        return 0
    with open(sys.argv[3]) as f:
        expected = parse(f.read())
    if len(expected) != rows or any(len(line) != cols for line in expected):
        print("the golden grid is not %d x %d" % (cols, rows))
        return 1
    misses = [(r, c) for r in range(rows) for c in range(cols)
              if max(abs(a - b) for a, b in zip(cells[r][c], expected[r][c])) > TOLERANCE]
    if len(misses) > rows * cols // 10:
        print("%d cells differ from the golden grid: %s" % (len(misses), misses))
        print(text(cells))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
