#!/usr/bin/env python3
"""Writes the HUD's icons, assets/HudIcons/<name>.png: white shapes on a
clear ground (the HUD tints them), 64 x 64, drawn here from a few polygons,
circles and strokes with 4 x 4 samples a pixel for smooth edges.

  fuel         a fuel pump with its hose
  work         a field's furrows under a plough share (the work bar)
  tank         an ear of grain (the combine's tank)
  load         a trailer with a heap on it (a trailer's load)
  lights_off   a headlamp
  lights_low   a headlamp dipped: its rays slant down
  lights_high  a headlamp on full: its rays go straight ahead
  handbrake    a P in a circle between two arcs
  arrow_left, arrow_right   the indicators' arrows

Run from the repository root:  python3 tools/gen_hud_icons.py [--check]
"""
import math
import struct
import zlib

from contentgen import run

SIZE = 64
SUB = 4  # samples a side per pixel


# ------------------------------------------------------------------ shapes
# Each shape answers whether a point (x, y in pixels, y down) is inside.

def polygon(points):
    pts = list(points)

    def inside(x, y):
        c = False
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w, a0=0.0, a1=360.0):
    """A band of width w about radius r, between angles a0 and a1 (degrees,
    0 along +x, counting towards -y, i.e. counter-clockwise on screen)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w / 2:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1)
    return inside


def stroke(x0, y0, x1, y1, w):
    """A line w wide with square ends."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1.0
    px, py = -dy / n * w / 2, dx / n * w / 2
    return polygon([(x0 + px, y0 + py), (x1 + px, y1 + py), (x1 - px, y1 - py), (x0 - px, y0 - py)])


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def inside(x, y):
        u, v = x - cx, y - cy
        a, b = u * c + v * s, -u * s + v * c
        return (a / rx) ** 2 + (b / ry) ** 2 <= 1
    return inside


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# ------------------------------------------------------------------ icons

def headlamp(rays):
    """The lamp (a D facing right) and its rays on the right."""
    body = minus(polygon([(10, 18), (26, 14), (34, 20), (36, 32), (34, 44), (26, 50), (10, 46)]),
                 polygon([(15, 23), (25, 20), (30, 25), (31, 32), (30, 39), (25, 44), (15, 41)]))
    lens = stroke(12, 18, 12, 46, 5)
    return [body, lens] + rays


def icons():
    low = [stroke(42, 18 + 11 * i, 58, 25 + 11 * i, 5) for i in range(3)]
    high = [stroke(42, 20 + 12 * i, 60, 20 + 12 * i, 5) for i in range(3)]
    ear = [stroke(32, 60, 32, 14, 4)]
    for i in range(4):
        y = 20 + i * 10
        ear += [ellipse(25, y, 7, 4, -35), ellipse(39, y, 7, 4, 35)]
    ear.append(ellipse(32, 10, 4, 7))
    p = [stroke(27, 18, 27, 46, 6),
         minus(polygon([(24, 15), (36, 15), (43, 19), (45, 25), (43, 31), (36, 35), (24, 35)]),
               polygon([(30, 21), (35, 21), (38, 23), (39, 25), (38, 27), (35, 29), (30, 29)]))]
    return {
        "fuel": [minus(rect(12, 12, 36, 56), rect(17, 17, 31, 29)), rect(8, 52, 40, 58),
                 stroke(36, 22, 46, 22, 4), stroke(46, 22, 50, 30, 4), stroke(50, 30, 50, 46, 4),
                 stroke(50, 46, 45, 50, 4), stroke(45, 50, 42, 42, 3)],
        "work": [polygon([(8, 20), (40, 10), (50, 18), (20, 28)]), stroke(44, 14, 58, 6, 5),
                 stroke(4, 40, 60, 40, 4), stroke(4, 50, 60, 50, 4), stroke(4, 60, 60, 60, 4)],
        "tank": ear,
        "load": [polygon([(6, 24), (14, 14), (30, 10), (44, 12), (56, 24)]), rect(6, 24, 56, 42),
                 circle(20, 48, 8), circle(44, 48, 8), stroke(56, 34, 62, 34, 4)],
        "lights_off": headlamp([]),
        "lights_low": headlamp(low),
        "lights_high": headlamp(high),
        "handbrake": [ring(32, 32, 18, 5)] + p + [ring(32, 32, 28, 4, 120, 240), ring(32, 32, 28, 4, 300, 60)],
        "arrow_left": [polygon([(6, 32), (30, 10), (30, 22), (58, 22), (58, 42), (30, 42), (30, 54)])],
        "arrow_right": [polygon([(58, 32), (34, 10), (34, 22), (6, 22), (6, 42), (34, 42), (34, 54)])],
    }


# ------------------------------------------------------------------ pictures

def draw(shapes):
    """Rows of RGBA bytes: white, covered as much as the samples say."""
    rows = []
    step = 1.0 / SUB
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            hits = 0
            for sy in range(SUB):
                y = py + (sy + 0.5) * step
                for sx in range(SUB):
                    x = px + (sx + 0.5) * step
                    if any(s(x, y) for s in shapes):
                        hits += 1
            row += bytes((255, 255, 255, round(255 * hits / (SUB * SUB))))
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def outputs():
    return {"assets/HudIcons/%s.png" % name: png(draw(shapes)) for name, shapes in icons().items()}


if __name__ == "__main__":
    run(outputs, __doc__)
