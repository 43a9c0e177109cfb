#!/usr/bin/env python3
"""Draws the artwork of the About and Help windows into UI/widgets/info/images/, and the
application's icon into packaging/icons/.

  rsa.bmp   the About window's picture: 175x80, 24-bit colour. The letters RSA, bold, each
            filled with a horizontal gradient magenta - red - orange - yellow - green - blue,
            over a grey shadow that slants away behind them, on white.
  help-32.png, help-16.png  the Help window's icon: 32x32 and 16x16, 16 colours and clear. A
            white page with grey lines of text and a large yellow question mark rising over its
            right edge. PNG, which Qt reads without an image plugin, so that the program shows it
            on every system whatever plugins it ships.
  rsa-N.png the application's icon, N = 16, 22, 24, 32, 48, 64, 128 and 256 pixels, and rsa.svg
            its scalable form: a padlock whose body carries the About picture's gradient, with a
            grey shackle and a white keyhole, on a clear background.
  rsa.ico   the same icon for Windows (rsa.exe and its installer), at 16, 24, 32, 48, 64 and 256
            pixels.

The build ships the committed files; run this script again only to change the artwork:

  scripts/art/make_art.py [--preview DIR]

--preview also writes enlarged PNG copies into DIR for looking at. Standard library only, and
the output is the same bytes on every run.
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
IMAGES = ROOT / "UI" / "widgets" / "info" / "images"
ICONS = ROOT / "packaging" / "icons"

# ---------------------------------------------------------------------------------------------
# Shapes: each is a predicate inside(x, y) on continuous pixel coordinates (y grows downwards).


def polygon(*points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    return inside


def rectangle(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def angle_between(start, end):
    """Points whose angle about the centre (degrees, counter-clockwise from the right, as on
    paper) lies between start and end."""

    def within(cx, cy, x, y):
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
        return (angle - start) % 360.0 <= (end - start) % 360.0

    return within


def ring(cx, cy, rx, ry, thick_x, thick_y, start, end):
    """An elliptical ring from angle start counter-clockwise to angle end."""
    outer = ellipse(cx, cy, rx, ry)
    inner = ellipse(cx, cy, rx - thick_x, ry - thick_y)
    within = angle_between(start, end)
    return lambda x, y: outer(x, y) and not inner(x, y) and within(cx, cy, x, y)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def intersection(*shapes):
    return lambda x, y: all(shape(x, y) for shape in shapes)


def difference(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# ---------------------------------------------------------------------------------------------
# The RSA picture.

WIDTH, HEIGHT = 175, 80
TOP, BASELINE = 10, 70  # cap height 60
STEM = 14  # vertical strokes
BAR = 11  # horizontal strokes


def letter_r(left):
    bowl_bottom = TOP + 34
    half = (bowl_bottom - TOP) / 2
    centre_y = TOP + half
    join = left + 25
    outer = union(rectangle(left, TOP, join, bowl_bottom), ellipse(join, centre_y, 17, half))
    hole = union(
        rectangle(left + STEM, TOP + BAR, join, bowl_bottom - BAR),
        ellipse(join, centre_y, 17 - STEM + 1, half - BAR),
    )
    bowl = difference(outer, hole)
    stem = rectangle(left, TOP, left + STEM, BASELINE)
    leg = polygon(
        (left + 15, bowl_bottom - 3),
        (left + 30, bowl_bottom - 3),
        (left + 46, BASELINE),
        (left + 30, BASELINE),
    )
    return union(stem, bowl, leg), left, left + 46


def letter_s(left):
    # Two rings that share the spine: the upper one turns left and down, the lower one right
    # and down, and together they draw the S.
    upper_ry, lower_ry = 17.0, (BASELINE - TOP + BAR) / 2 - 17.0
    centre_x = left + 20
    upper = ring(centre_x, TOP + upper_ry, 19, upper_ry, STEM, BAR, 28, 270)
    lower = ring(centre_x, BASELINE - lower_ry, 20.5, lower_ry, STEM, BAR, 208, 90)
    return union(upper, lower), left, left + 41


def letter_a(left):
    width = 50
    hull = polygon((left + 18, TOP), (left + 32, TOP), (left + width, BASELINE), (left, BASELINE))
    left_leg = polygon((left + 18, TOP), (left + 31, TOP), (left + 14, BASELINE), (left, BASELINE))
    right_leg = polygon(
        (left + 19, TOP), (left + 32, TOP), (left + width, BASELINE), (left + width - 14, BASELINE)
    )
    crossbar = intersection(hull, rectangle(left, BASELINE - 22, left + width, BASELINE - 12))
    return union(left_leg, right_leg, crossbar), left, left + width


LETTERS = [letter_r(5), letter_s(57), letter_a(104)]

# The shadow stands on the baseline and leans back to the right, a little shorter than the
# letters, as if cast on a wall behind them.
SHADOW_LEAN = 0.42
SHADOW_HEIGHT = 0.8
SHADOW_SHIFT = 3.0
SHADOW_GREY = (150, 150, 150)

GRADIENT = [
    (0.0, (255, 0, 255)),  # magenta
    (0.2, (255, 0, 0)),  # red
    (0.4, (255, 140, 0)),  # orange
    (0.6, (255, 225, 0)),  # yellow
    (0.8, (0, 185, 0)),  # green
    (1.0, (0, 40, 255)),  # blue
]

SAMPLES = 4  # per pixel and axis, for smooth edges


def gradient(t):
    t = min(max(t, 0.0), 1.0)
    for (t0, c0), (t1, c1) in zip(GRADIENT, GRADIENT[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0)
            return tuple(a + (b - a) * f for a, b in zip(c0, c1))
    return GRADIENT[-1][1]


def letter_at(x, y):
    for shape, left, right in LETTERS:
        if left - 1 <= x <= right + 1 and shape(x, y):
            return left, right
    return None


def shadow_at(x, y):
    height = (BASELINE - y) / SHADOW_HEIGHT
    return letter_at(x - SHADOW_SHIFT - SHADOW_LEAN * (BASELINE - y), BASELINE - height) is not None


def blend(under, over, alpha):
    return tuple(u + (o - u) * alpha for u, o in zip(under, over))


def draw_rsa():
    pixels = []
    step = 1.0 / SAMPLES
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            letter = [0.0, 0.0, 0.0]
            letter_hits = shadow_hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    hit = letter_at(x, y)
                    if hit:
                        left, right = hit
                        colour = gradient((x - left) / (right - left))
                        letter = [a + b for a, b in zip(letter, colour)]
                        letter_hits += 1
                    elif shadow_at(x, y):
                        shadow_hits += 1
            total = SAMPLES * SAMPLES
            colour = blend((255, 255, 255), SHADOW_GREY, shadow_hits / total)
            if letter_hits:
                mean = [c / letter_hits for c in letter]
                colour = blend(colour, mean, letter_hits / total)
            row.append(tuple(int(round(c)) for c in colour))
        pixels.append(row)
    return pixels


# ---------------------------------------------------------------------------------------------
# The Help icon, in the standard 16-colour palette.

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]  # fmt: skip
BLACK, OLIVE, SILVER, GREY, YELLOW, WHITE = 0, 3, 7, 8, 11, 15
CLEAR = None


def coverage(shape, px, py, samples=4):
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if shape(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def question_mark(scale, dx, dy):
    """A bold question mark, designed on a 16x28 grid and scaled to the icon."""

    def at(shape):
        return lambda x, y: shape((x - dx) / scale, (y - dy) / scale)

    hook = ring(8, 8, 8, 7.5, 4.6, 4.3, 300, 195)
    neck = polygon((9.2, 10.6), (12.8, 13.8), (10.4, 16), (10.4, 19.5), (5.6, 19.5), (5.6, 14.5))
    dot = ellipse(8, 24.5, 2.6, 2.6)
    return at(union(hook, neck)), at(dot)


# At 16 pixels a scaled outline turns ragged, so the small question mark is drawn pixel by pixel.
SMALL_MARK_ROWS = """
.........####...
........######..
.......###..###.
.......##...###.
............###.
...........###..
..........###...
..........##....
..........##....
................
..........##....
..........##....
"""
SMALL_MARK = {
    (x, y + 2)
    for y, row in enumerate(SMALL_MARK_ROWS.strip().splitlines())
    for x, cell in enumerate(row)
    if cell == "#"
}


def draw_icon(size):
    if size == 32:
        page = (2, 1, 22, 31)  # left, top, right, bottom (exclusive)
        fold = 6
        lines = [(5, 6, 16), (5, 9, 18), (5, 12, 14), (5, 15, 18), (5, 18, 17), (5, 21, 15),
                 (5, 24, 18), (5, 27, 12)]  # fmt: skip
        mark, dot = question_mark(0.95, 15.0, 1.5)
    else:
        page = (0, 2, 11, 16)
        fold = 3
        lines = [(2, 5, 7), (2, 7, 8), (2, 9, 6), (2, 11, 8), (2, 13, 7)]
    left, top, right, bottom = page
    grid = [[CLEAR] * size for _ in range(size)]

    # The page: white with a black edge and a folded top right corner.
    for y in range(top, bottom):
        for x in range(left, right):
            folded = x - (right - 1 - fold) > y - top
            if folded:
                continue
            edge = x in (left, right - 1) or y in (top, bottom - 1)
            on_fold = x - (right - 1 - fold) == y - top
            grid[y][x] = BLACK if edge or on_fold else WHITE
    for i in range(fold + 1):
        grid[top + i][right - 1 - fold] = BLACK
        grid[top + fold][right - 1 - fold + i] = BLACK
    for i in range(1, fold):
        for j in range(1, fold - i + 1):
            if top + i < bottom and right - 1 - fold + j < right:
                if j < fold - i + 1 and grid[top + i][right - 1 - fold + j] is not BLACK:
                    grid[top + i][right - 1 - fold + j] = SILVER
    for x0, y, x1 in lines:
        for x in range(x0, x1 + 1):
            grid[y][x] = GREY

    # The question mark: yellow, shaded olive on its lower right, outlined in black.
    filled = set()
    for y in range(size):
        for x in range(size):
            if size == 16:
                if (x, y) in SMALL_MARK:
                    filled.add((x, y))
            elif coverage(mark, x, y) >= 0.5 or coverage(dot, x, y) >= 0.5:
                filled.add((x, y))
    for x, y in filled:
        grid[y][x] = YELLOW
    if size == 32:
        for x, y in filled:
            if (x + 1, y) not in filled or (x, y + 1) not in filled:
                grid[y][x] = OLIVE
    for y in range(size):
        for x in range(size):
            if (x, y) in filled:
                continue
            near = any(
                (x + ox, y + oy) in filled for ox in (-1, 0, 1) for oy in (-1, 0, 1) if ox or oy
            )
            if near:
                grid[y][x] = BLACK
    return grid


# ---------------------------------------------------------------------------------------------
# The application's icon: one drawing on a 256-unit square, rendered at each size of the icon
# theme and written out as SVG with the same numbers.

ICON_UNITS = 256
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
# The sizes that Windows shows an executable's icon at, from lists to the largest tiles.
WINDOWS_ICON_SIZES = [16, 24, 32, 48, 64, 256]
BODY = (40, 120, 216, 236, 28)  # left, top, right, bottom, corner radius
SHACKLE = (128, 100, 66, 42, 128)  # centre x, centre y, outer radius, inner radius, legs' foot
KEYHOLE = (128, 166, 20, [(118, 174), (138, 174), (146, 212), (110, 212)])  # circle, stem
SHACKLE_GREY = (105, 105, 118)
KEYHOLE_WHITE = (255, 255, 255)


def rounded_rectangle(left, top, right, bottom, radius):
    core = union(
        rectangle(left + radius, top, right - radius, bottom),
        rectangle(left, top + radius, right, bottom - radius),
    )
    corners = [
        ellipse(cx, cy, radius, radius)
        for cx in (left + radius, right - radius)
        for cy in (top + radius, bottom - radius)
    ]
    return union(core, *corners)


def shackle_shape():
    cx, cy, outer, inner, foot = SHACKLE

    def arch(x, y):
        distance = math.hypot(x - cx, y - cy)
        return y <= cy and inner <= distance <= outer

    legs = union(rectangle(cx - outer, cy, cx - inner, foot), rectangle(cx + inner, cy, cx + outer, foot))
    return union(arch, legs)


def icon_layers():
    """The icon's shapes from the back to the front, each with its colour at (x, y)."""
    left, top, right, bottom, radius = BODY
    cx, cy, r, stem = KEYHOLE
    body_colour = lambda x, y: gradient((x - left) / (right - left))  # noqa: E731
    return [
        (shackle_shape(), lambda x, y: SHACKLE_GREY),
        (rounded_rectangle(left, top, right, bottom, radius), body_colour),
        (union(ellipse(cx, cy, r, r), polygon(*stem)), lambda x, y: KEYHOLE_WHITE),
    ]


def draw_app_icon(size, samples=8):
    """RGBA pixels: the colour of the front-most shape at each sample, averaged, and the share of
    samples that hit any shape as the alpha."""
    layers = icon_layers()
    scale = ICON_UNITS / size
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    for shape, colour in reversed(layers):
                        if shape(x, y):
                            total = [t + c for t, c in zip(total, colour(x, y))]
                            hits += 1
                            break
            if hits:
                colour = [int(round(t / hits)) for t in total]
                alpha = int(round(255 * hits / (samples * samples)))
                row.append((*colour, alpha))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def app_icon_svg():
    left, top, right, bottom, radius = BODY
    cx, cy, outer, inner, foot = SHACKLE
    kx, ky, kr, stem = KEYHOLE
    stops = "".join(
        f'      <stop offset="{t:g}" stop-color="#{r:02x}{g:02x}{b:02x}"/>\n'
        for t, (r, g, b) in GRADIENT
    )
    shackle = (
        f"M {cx - outer} {foot} V {cy} A {outer} {outer} 0 0 1 {cx + outer} {cy} V {foot} "
        f"H {cx + inner} V {cy} A {inner} {inner} 0 0 0 {cx - inner} {cy} V {foot} Z"
    )
    grey = "#%02x%02x%02x" % SHACKLE_GREY
    points = " ".join(f"{x},{y}" for x, y in stem)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_UNITS}" height="{ICON_UNITS}" '
        f'viewBox="0 0 {ICON_UNITS} {ICON_UNITS}">\n'
        "  <defs>\n"
        f'    <linearGradient id="body" gradientUnits="userSpaceOnUse" x1="{left}" y1="0" '
        f'x2="{right}" y2="0">\n'
        f"{stops}"
        "    </linearGradient>\n"
        "  </defs>\n"
        f'  <path d="{shackle}" fill="{grey}"/>\n'
        f'  <rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" '
        f'rx="{radius}" fill="url(#body)"/>\n'
        f'  <circle cx="{kx}" cy="{ky}" r="{kr}" fill="#ffffff"/>\n'
        f'  <polygon points="{points}" fill="#ffffff"/>\n'
        "</svg>\n"
    )


# ---------------------------------------------------------------------------------------------
# File formats.


def bmp_24(pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    rows = []
    for row in reversed(pixels):  # bottom-up
        data = b"".join(struct.pack("BBB", b, g, r) for r, g, b in row)
        rows.append(data + b"\0" * (stride - len(data)))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    return header + info + image


def ico_file(images):
    """An icon file of its images: (size, colours in the palette or 0, bits per pixel, data)."""
    entries, offset = [], 6 + 16 * len(images)
    for size, colours, bits, data in images:
        width = 0 if size >= 256 else size
        entries.append(
            struct.pack("<BBBBHHII", width, width, colours, 0, 1, bits, len(data), offset)
        )
        offset += len(data)
    return (
        struct.pack("<HHH", 0, 1, len(images))
        + b"".join(entries)
        + b"".join(data for *_, data in images)
    )


def png_16_colours(grid):
    """A PNG of the grid in its palette: the 16 colours, then a clear 17th entry."""
    clear_index = len(PALETTE)
    raw = bytearray()
    for row in grid:
        raw.append(0)
        raw.extend(clear_index if c is CLEAR else c for c in row)
    size = len(grid)
    palette = b"".join(bytes(colour) for colour in PALETTE) + b"\0\0\0"
    transparency = b"\xff" * len(PALETTE) + b"\0"
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
        + png_chunk(b"PLTE", palette)
        + png_chunk(b"tRNS", transparency)
        + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + png_chunk(b"IEND", b"")
    )


def ico_rgba(images):
    """An icon of the images (size, pixels, png bytes): the largest as PNG, as Windows stores
    256-pixel icons, the others as 32-bit bitmaps with their transparency mask, which every
    reader of icons takes."""
    entries = []
    for size, pixels, png_bytes in images:
        if size >= 256:
            blob = png_bytes
        else:
            rows, mask_rows = [], []
            mask_stride = ((size + 31) // 32) * 4
            for row in reversed(pixels):  # bottom-up
                rows.append(b"".join(struct.pack("BBBB", b, g, r, a) for r, g, b, a in row))
                bits = 0
                for colour in row:
                    bits = (bits << 1) | (colour[3] == 0)
                packed = (bits << (mask_stride * 8 - size)).to_bytes(mask_stride, "big")
                mask_rows.append(packed)
            colours = b"".join(rows)
            masks = b"".join(mask_rows)
            info = struct.pack(
                "<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colours) + len(masks), 0, 0, 0, 0
            )
            blob = info + colours + masks
        entries.append((size, 0, 32, blob))
    return ico_file(entries)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_file(width, height, colour_type, raw):
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
        + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + png_chunk(b"IEND", b"")
    )


def png(pixels, zoom):
    """An RGB PNG of the pixels, each drawn as a zoom x zoom square (None: a checkerboard)."""
    raw = bytearray()
    for y, row in enumerate(pixels):
        for dy in range(zoom):
            raw.append(0)
            for x, colour in enumerate(row):
                if colour is None:
                    colour = (220, 220, 220) if (x + y) % 2 else (180, 180, 180)
                raw.extend(bytes(colour) * zoom)
    return png_file(len(pixels[0]) * zoom, len(pixels) * zoom, 2, raw)


def png_rgba(pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for colour in row:
            raw.extend(bytes(colour))
    return png_file(len(pixels[0]), len(pixels), 6, raw)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", type=Path, help="also write enlarged PNG copies here")
    args = parser.parse_args()

    picture = draw_rsa()
    icons = [draw_icon(32), draw_icon(16)]
    IMAGES.mkdir(parents=True, exist_ok=True)
    (IMAGES / "rsa.bmp").write_bytes(bmp_24(picture))
    for grid in icons:
        (IMAGES / f"help-{len(grid)}.png").write_bytes(png_16_colours(grid))
    ICONS.mkdir(parents=True, exist_ok=True)
    in_windows_icon = []
    for size in ICON_SIZES:
        pixels = draw_app_icon(size)
        png_bytes = png_rgba(pixels)
        (ICONS / f"rsa-{size}.png").write_bytes(png_bytes)
        if size in WINDOWS_ICON_SIZES:
            in_windows_icon.append((size, pixels, png_bytes))
    (ICONS / "rsa.ico").write_bytes(ico_rgba(in_windows_icon))
    (ICONS / "rsa.svg").write_text(app_icon_svg(), encoding="utf-8")

    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        (args.preview / "rsa.png").write_bytes(png(picture, 1))
        (args.preview / "rsa_x4.png").write_bytes(png(picture, 4))
        for grid in icons:
            rgb = [[None if c is CLEAR else PALETTE[c] for c in row] for row in grid]
            size = len(grid)
            (args.preview / f"help_{size}.png").write_bytes(png(rgb, 1))
            (args.preview / f"help_{size}_x{256 // size}.png").write_bytes(png(rgb, 256 // size))


if __name__ == "__main__":
    main()
