#!/usr/bin/env python3
"""Draws Lumora's toolbar icons into Resource/ICONS/ as 48 x 48 RGBA PNG files.

Plain Python, no imaging library: shapes are rasterised with 4 x 4 supersampling for smooth
edges and written with zlib. Run it from the project root to redraw every icon:

    python3 tools/make_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 48
SUB = 4  # supersamples per pixel side

INK = (52, 58, 70)
BLUE = (46, 118, 214)
GOLD = (236, 178, 48)
GREEN = (60, 160, 90)
RED = (204, 62, 52)
PAPER = (250, 250, 246)
GREY = (150, 156, 166)


class Canvas:
    def __init__(self):
        n = SIZE * SUB
        self.n = n
        self.px = [[None] * n for _ in range(n)]  # (r, g, b) or None per subsample

    def fill(self, inside, colour):
        """Paints every subsample whose centre (in pixel units, 0..48) satisfies inside;
        a colour of None makes them transparent again, and a function of (x, y) giving one
        paints a gradient."""
        shade = colour if callable(colour) else None
        for sy in range(self.n):
            y = (sy + 0.5) / SUB
            row = self.px[sy]
            for sx in range(self.n):
                x = (sx + 0.5) / SUB
                if inside(x, y):
                    row[sx] = shade(x, y) if shade else colour

    def png(self):
        rows = []
        for y in range(SIZE):
            row = bytearray([0])  # filter: none
            for x in range(SIZE):
                r = g = b = a = 0
                for sy in range(y * SUB, (y + 1) * SUB):
                    for sx in range(x * SUB, (x + 1) * SUB):
                        c = self.px[sy][sx]
                        if c is not None:
                            r += c[0]; g += c[1]; b += c[2]; a += 1
                if a:
                    row += bytes((r // a, g // a, b // a, a * 255 // (SUB * SUB)))
                else:
                    row += bytes(4)
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# Shape tests: each returns a predicate of (x, y).
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width, start=0.0, end=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return start <= angle <= end if start <= end else angle >= start or angle <= end
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def rounded(points, radius):
    """The polygon grown by radius all round, its corners rounded: the polygon itself and a
    stroke twice radius wide along each of its edges."""
    body = polygon(points)
    edges = [line(*points[i], *points[i - 1], 2 * radius) for i in range(len(points))]
    return lambda x, y: body(x, y) or any(edge(x, y) for edge in edges)


def rounded_rect(x0, y0, x1, y1, radius):
    """The rectangle from (x0, y0) to (x1, y1) with its corners rounded by radius."""
    return rounded([(x0 + radius, y0 + radius), (x1 - radius, y0 + radius),
                    (x1 - radius, y1 - radius), (x0 + radius, y1 - radius)], radius)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def outlined(c, shape, colour, outline=INK, grow=1.6):
    """Fills shape with colour over a slightly larger copy in the outline colour."""
    c.fill(shape(grow), outline)
    c.fill(shape(0), colour)


def page(c):
    outlined(c, lambda g: polygon([(11 - g, 5 - g), (30 + g * 0.4, 5 - g), (38 + g, 13 - g * 0.4), (38 + g, 43 + g), (11 - g, 43 + g)]), PAPER)
    c.fill(polygon([(30, 5), (38, 13), (30, 13)]), GREY)


def folder(c):
    outlined(c, lambda g: polygon([(5 - g, 12 - g), (18 + g, 12 - g), (22 + g, 16 - g), (42 + g, 16 - g), (42 + g, 39 + g), (5 - g, 39 + g)]), GOLD)
    c.fill(polygon([(9, 22), (45, 22), (41, 39), (5, 39)]), (248, 205, 96))


def disk(c, colour=BLUE):
    outlined(c, lambda g: polygon([(7 - g, 7 - g), (35 + g, 7 - g), (41 + g, 13 - g), (41 + g, 41 + g), (7 - g, 41 + g)]), colour)
    c.fill(rect(14, 7, 32, 18), PAPER)
    c.fill(rect(26, 9, 30, 16), INK)
    c.fill(rect(13, 26, 35, 41), PAPER)


def arrow_arc(c, cx, cy, r, start, end, colour):
    c.fill(ring(cx, cy, r, 5, start, end), colour)
    a = math.radians(end)
    tip = (cx + r * math.cos(a), cy - r * math.sin(a))
    # Arrow head perpendicular to the radius, pointing along the turn.
    tx, ty = -math.sin(a), -math.cos(a)
    nx, ny = math.cos(a), -math.sin(a)
    c.fill(polygon([(tip[0] + nx * 6, tip[1] + ny * 6), (tip[0] - nx * 6, tip[1] - ny * 6), (tip[0] + tx * 8, tip[1] + ty * 8)]), colour)


def icon_new(c):
    page(c)
    c.fill(circle(36, 36, 9), GOLD)
    c.fill(rect(34.8, 30, 37.2, 42), PAPER)
    c.fill(rect(30, 34.8, 42, 37.2), PAPER)


def icon_open(c):
    folder(c)


def icon_refresh(c):
    arrow_arc(c, 24, 24, 14, 100, 340, GREEN)


def icon_save(c):
    disk(c)


def icon_save_as(c):
    disk(c)
    c.fill(line(26, 40, 44, 22, 6.5), INK)
    c.fill(line(27, 39, 43, 23, 3.5), GOLD)
    c.fill(polygon([(22, 45), (24, 38), (29, 43)]), INK)


def icon_shader(c):
    # A lens bending three rays into colour: the shader mark.
    c.fill(line(4, 16, 18, 20, 2.5), GREY)
    c.fill(line(4, 24, 18, 24, 2.5), GREY)
    c.fill(line(4, 32, 18, 28, 2.5), GREY)
    outlined(c, lambda g: lambda x, y: ((x - 24) / (6 + g)) ** 2 + ((y - 24) / (17 + g)) ** 2 <= 1, (150, 200, 250))
    c.fill(line(30, 20, 44, 12, 3), RED)
    c.fill(line(30, 24, 44, 24, 3), GREEN)
    c.fill(line(30, 28, 44, 36, 3), BLUE)


def icon_texture(c):
    c.fill(rect(5, 5, 43, 43), INK)
    for row in range(4):
        for col in range(4):
            colour = GOLD if (row + col) % 2 == 0 else PAPER
            c.fill(rect(7 + col * 8.75, 7 + row * 8.75, 7 + (col + 1) * 8.75 - 0.01, 7 + (row + 1) * 8.75 - 0.01), colour)


def icon_clear(c):
    c.fill(line(12, 12, 36, 36, 8), RED)
    c.fill(line(36, 12, 12, 36, 8), RED)


def icon_search(c):
    c.fill(line(29, 29, 42, 42, 7), INK)
    c.fill(ring(20, 20, 12, 5), INK)
    c.fill(circle(20, 20, 9.5), (200, 228, 250))


def sphere(c, cx, cy, r):
    # Shaded with a light from the upper left: ever smaller, lighter discs towards it.
    for band in range(12, 0, -1):
        k = band / 12.0
        tone = tuple(min(255, int(base * (0.45 + 0.55 * (1 - k)) + 255 * 0.35 * (1 - k))) for base in BLUE)
        c.fill(circle(cx - (1 - k) * r * 0.35, cy - (1 - k) * r * 0.35, r * k), tone)


def icon_sphere(c):
    c.fill(circle(24, 24, 19.5), INK)
    sphere(c, 24, 24, 18)


def icon_plane(c):
    outlined(c, lambda g: polygon([(14 - g, 12 - g), (44 + g, 12 - g), (34 + g, 36 + g), (4 - g, 36 + g)]), (120, 180, 240))
    c.fill(line(24, 24, 24, 6, 2.5), RED)
    c.fill(polygon([(20, 8), (28, 8), (24, 2)]), RED)


def cube_outline(c, front_colour, back_dashed):
    back = [(16, 8), (42, 8), (42, 32), (16, 32)]
    front = [(6, 16), (32, 16), (32, 40), (6, 40)]
    if back_dashed:
        for (x0, y0), (x1, y1) in [(back[0], back[1]), (back[1], back[2]), (back[2], back[3]), (back[3], back[0])]:
            steps = 6
            for s in range(0, steps, 2):
                a, b = s / steps, (s + 1) / steps
                c.fill(line(x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, x0 + (x1 - x0) * b, y0 + (y1 - y0) * b, 2), GREY)
    else:
        c.fill(polygon(back), (200, 210, 225))
    c.fill(polygon(front), front_colour)
    for (x0, y0), (x1, y1) in [(front[i], front[(i + 1) % 4]) for i in range(4)] + [(front[i], back[i]) for i in range(4)]:
        c.fill(line(x0, y0, x1, y1, 2.2), INK)


def icon_culling(c):
    cube_outline(c, (120, 180, 240), back_dashed=False)


def icon_culling_text(c):
    cube_outline(c, (120, 180, 240), back_dashed=False)
    c.fill(line(4, 44, 44, 4, 4), RED)


def icon_cull_back(c):
    cube_outline(c, (120, 180, 240), back_dashed=True)


def icon_cull_front(c):
    # The front face is gone: the back face shows through it, struck out in red.
    cube_outline(c, PAPER, back_dashed=False)
    c.fill(line(8, 38, 30, 18, 2), RED)


def chain(c, broken):
    c.fill(ring(16, 30, 8, 4.5), INK)
    c.fill(ring(32, 18, 8, 4.5), INK)
    if broken:
        c.fill(rect(20, 20, 28, 28), None)  # a gap between the links (None erases)
        c.fill(line(22, 8, 20, 14, 2.5), RED)
        c.fill(line(34, 34, 30, 38, 2.5), RED)
    else:
        c.fill(line(19, 27, 29, 21, 4.5), INK)


def icon_linked(c):
    chain(c, broken=False)


def icon_unlinked(c):
    chain(c, broken=True)


def icon_play(c):
    # Slightly right of the box centre, so the triangle looks centred.
    outlined(c, lambda g: rounded([(14, 9), (14, 39), (39, 24)], 1 + g), GREEN)


def icon_pause(c):
    outlined(c, lambda g: union(rounded_rect(11 - g, 9 - g, 20 + g, 39 + g, 1.5 + g),
                                rounded_rect(28 - g, 9 - g, 37 + g, 39 + g, 1.5 + g)), GOLD)


def icon_restart(c):
    # Back to the start: a bar and a triangle pointing at it.
    outlined(c, lambda g: union(rounded_rect(8 - g, 9 - g, 14 + g, 39 + g, 1.5 + g),
                                rounded([(39, 10), (39, 38), (20, 24)], 1 + g)), BLUE)


def corner_gradient(x0, y0, x1, y1, top_left, top_right, bottom_left, bottom_right):
    """A colour function blending the four corner colours across the rectangle."""
    def colour(x, y):
        u = min(1.0, max(0.0, (x - x0) / (x1 - x0)))
        v = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return tuple(int(round((tl * (1 - u) + tr * u) * (1 - v) + (bl * (1 - u) + br * u) * v))
                     for tl, tr, bl, br in zip(top_left, top_right, bottom_left, bottom_right))
    return colour


def icon_screen(c):
    # A monitor whose face is a soft gradient: a quad covering the whole view. The stand
    # (neck and foot) goes first, then the bezel and the face over them.
    c.fill(union(rect(21, 34, 27, 41), rounded_rect(14, 39.5, 34, 43, 1.5)), INK)
    c.fill(rounded_rect(3.5, 7, 44.5, 36, 2.5), INK)
    c.fill(rounded_rect(6.5, 10, 41.5, 33, 0.5),
           corner_gradient(6.5, 10, 41.5, 33, (240, 128, 120), (250, 206, 110), (110, 164, 240), (130, 212, 170)))


ICONS = {
    "New.png": icon_new,
    "OpenFile.png": icon_open,
    "Refresh.png": icon_refresh,
    "SaveFile.png": icon_save,
    "SaveFileAs.png": icon_save_as,
    "Shader.png": icon_shader,
    "Texture.png": icon_texture,
    "Clear.png": icon_clear,
    "Search.png": icon_search,
    "Sphere.png": icon_sphere,
    "Plane.png": icon_plane,
    "Culling.png": icon_culling,
    "CullingText.png": icon_culling_text,
    "CullBack.png": icon_cull_back,
    "CullFront.png": icon_cull_front,
    "Linked.png": icon_linked,
    "UnLinked.png": icon_unlinked,
    "Play.png": icon_play,
    "Pause.png": icon_pause,
    "Restart.png": icon_restart,
    "Screen.png": icon_screen,
}


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resource", "ICONS")
    os.makedirs(out_dir, exist_ok=True)
    for name, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(canvas.png())
        print("wrote", name)


if __name__ == "__main__":
    main()
