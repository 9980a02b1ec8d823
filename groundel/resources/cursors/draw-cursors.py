#!/usr/bin/env python3
"""Draws the program's cursors (the 3D view's input cursors and the plan view's annotate
cursor) as 32x32 PNG pictures beside this script.

Every cursor is black strokes with a one-pixel white halo on a transparent background, so it
shows on the white scene and on dark surfaces alike. The entry cursors share one cross-hair
centred on (10, 10), where their hot spot lies, with the entity's glyph in the lower right
corner. The hot spots themselves are kept with the table that loads the pictures
(groundel/core/view3d/InputCursors.cpp); move a centre here and there together.

Only the standard library is used, so the pictures can be redrawn on any machine:
    python3 groundel/resources/cursors/draw-cursors.py
"""

import math
import os
import struct
import zlib

SIZE = 32
CLEAR, BLACK, WHITE = 0, 1, 2


class Canvas:
    def __init__(self):
        self.px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, value=BLACK):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = value

    def line(self, x0, y0, x1, y1, value=BLACK):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, value)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, points, closed=False, value=BLACK):
        for a, b in zip(points, points[1:] + (points[:1] if closed else [])):
            self.line(a[0], a[1], b[0], b[1], value)

    def rect(self, x0, y0, x1, y1, value=BLACK):
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], closed=True, value=value)

    def fill_polygon(self, points, value):
        # Pixel centres inside by the even-odd rule.
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.dot(x, y, value)

    def circle(self, cx, cy, r, value=BLACK):
        steps = max(16, int(8 * r))
        last = None
        for i in range(steps + 1):
            a = 2 * math.pi * i / steps
            p = (cx + round(r * math.cos(a)), cy + round(r * math.sin(a)))
            if last:
                self.line(last[0], last[1], p[0], p[1], value)
            last = p

    def arc_arrow(self, cx, cy, r, start, end):
        # A circular arc from start to end degrees (screen angles) with a head at its end.
        steps = 24
        last = None
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            p = (cx + round(r * math.cos(a)), cy + round(r * math.sin(a)))
            if last:
                self.line(last[0], last[1], p[0], p[1])
            last = p
        a = math.radians(end)
        tip = (cx + r * math.cos(a), cy + r * math.sin(a))
        # Tangent in the drawing direction.
        sign = 1 if end > start else -1
        t = (-math.sin(a) * sign, math.cos(a) * sign)
        n = (math.cos(a), math.sin(a))
        back = (tip[0] - 4 * t[0], tip[1] - 4 * t[1])
        head = [(round(tip[0] + 1.5 * t[0]), round(tip[1] + 1.5 * t[1])),
                (round(back[0] + 3 * n[0]), round(back[1] + 3 * n[1])),
                (round(back[0] - 3 * n[0]), round(back[1] - 3 * n[1]))]
        self.polyline(head, closed=True)
        self.fill_polygon(head, BLACK)

    def halo(self):
        # White on every clear pixel that touches a black one.
        around = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
        marks = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] != CLEAR:
                    continue
                for dx, dy in around:
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < SIZE and 0 <= ny < SIZE and self.px[ny][nx] == BLACK:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.px[y][x] = WHITE

    def png(self):
        colours = {CLEAR: (0, 0, 0, 0), BLACK: (0, 0, 0, 255), WHITE: (255, 255, 255, 255)}
        raw = b"".join(b"\x00" + b"".join(bytes(colours[v]) for v in row) for row in self.px)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


# ---- the pictures

CROSS = (10, 10)


def cross_hair(c):
    x, y = CROSS
    # Arms with a gap at the centre, so the point itself stays visible.
    c.line(x - 9, y, x - 3, y)
    c.line(x + 3, y, x + 9, y)
    c.line(x, y - 9, x, y - 3)
    c.line(x, y + 3, x, y + 9)
    c.dot(x, y)


def entry(glyph):
    def draw(c):
        cross_hair(c)
        glyph(c)
    return draw


def tunnel(c):
    # A tube seen from its end: two rings and the lining between.
    c.circle(24, 24, 6)
    c.circle(24, 24, 3)


def displacement_line(c):
    c.line(17, 29, 30, 18)
    for x, y in ((17, 29), (30, 18)):
        c.rect(x - 1, y - 1, x + 1, y + 1)


def displacement_point(c):
    c.rect(22, 22, 26, 26)
    c.fill_polygon([(22, 22), (27, 22), (27, 27), (22, 27)], BLACK)


def displacement_grid(c):
    for i in range(4):
        c.line(18 + 4 * i, 18, 18 + 4 * i, 30)
        c.line(18, 18 + 4 * i, 30, 18 + 4 * i)


def polygonal_excavation(c):
    c.polyline([(18, 21), (25, 17), (30, 23), (27, 30), (19, 29)], closed=True)
    c.line(21, 25, 26, 25)


def circular_excavation(c):
    c.circle(24, 24, 6)
    c.line(24, 24, 30, 24)
    c.dot(24, 24)


def building(c):
    c.polyline([(18, 23), (24, 17), (30, 23)])
    c.rect(19, 23, 29, 30)
    c.rect(23, 26, 25, 30)


def utility(c):
    # A pipe run with its open end.
    c.line(17, 22, 27, 22)
    c.line(17, 27, 27, 27)
    c.polyline([(27, 22), (29, 23), (30, 24), (30, 25), (29, 26), (27, 27)])
    c.line(27, 22, 27, 27)


def polyline(c):
    c.polyline([(17, 29), (21, 19), (25, 27), (30, 17)])


def annotate(c):
    # A label with its lines of text: the value the click writes where it falls.
    c.rect(17, 19, 30, 28)
    c.line(19, 22, 28, 22)
    c.line(19, 25, 25, 25)


def rail_track(c):
    c.line(17, 21, 30, 21)
    c.line(17, 27, 30, 27)
    for x in (18, 22, 26, 30):
        c.line(x, 19, x, 29)


def select(c):
    arrow = [(1, 1), (1, 18), (5, 14), (8, 21), (11, 20), (8, 13), (13, 13)]
    c.fill_polygon(arrow, WHITE)
    c.polyline(arrow, closed=True)
    # A dotted pick box.
    for x in range(17, 31, 2):
        c.dot(x, 20)
        c.dot(x, 30)
    for y in range(20, 31, 2):
        c.dot(17, y)
        c.dot(30, y)
    c.dot(30, 30)


def rotate(c):
    c.arc_arrow(16, 16, 11, 200, 340)
    c.arc_arrow(16, 16, 11, 20, 160)
    c.line(14, 16, 18, 16)
    c.line(16, 14, 16, 18)


def vertex(c):
    x = y = 15
    c.line(x - 13, y, x - 5, y)
    c.line(x + 5, y, x + 13, y)
    c.line(x, y - 13, x, y - 5)
    c.line(x, y + 5, x, y + 13)
    c.rect(x - 3, y - 3, x + 3, y + 3)
    c.dot(x, y)


PICTURES = {
    "cursor-tunnel.png": entry(tunnel),
    "cursor-displacement-line.png": entry(displacement_line),
    "cursor-displacement-point.png": entry(displacement_point),
    "cursor-displacement-grid.png": entry(displacement_grid),
    "cursor-polygonal-excavation.png": entry(polygonal_excavation),
    "cursor-circular-excavation.png": entry(circular_excavation),
    "cursor-building.png": entry(building),
    "cursor-utility.png": entry(utility),
    "cursor-polyline.png": entry(polyline),
    "cursor-rail-track.png": entry(rail_track),
    "cursor-annotate.png": entry(annotate),
    "cursor-select.png": select,
    "cursor-rotate.png": rotate,
    "cursor-vertex.png": vertex,
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES.items():
        canvas = Canvas()
        draw(canvas)
        canvas.halo()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
