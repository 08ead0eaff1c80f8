"""make_icon.py <output.ico>

Draws the project's icon (quillsum.exe's and quill.exe's, and the
installers' Apps entry's), a fingerprint's ridges in white on a rounded teal
square, and writes it as a Windows icon file: 16, 24, 32 and 48 pixels as
32-bit bitmaps with an alpha channel, 256 pixels as PNG (the layout Windows
Vista and later read). Each size is drawn for its own grid, with fewer
ridges where pixels are few, and anti-aliased by sampling every pixel on a
grid (4 x 4, 2 x 2 at 256 pixels). The same script gives the same bytes.
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
BACKGROUND = (0x1F, 0x6F, 0x8B)
RIDGE = (0xFF, 0xFF, 0xFF)

# The square and the print, in units of the icon's side (y grows downwards).
INSET = 1 / 32
CORNER = 0.18
CENTRE = (0.5, 0.5)
OUTER_RADIUS = 0.37
WIDTH_TO_HEIGHT = 0.78
# Each ridge breaks once, below the centre, alternately left and right of it
# (angles from straight down).
BREAK_AT = math.radians(38)
BREAK_HALF_WIDTH = math.radians(22)


def in_square(x, y):
    lo, hi = INSET, 1 - INSET
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + CORNER), hi - CORNER)
    cy = min(max(y, lo + CORNER), hi - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER**2


def ridge_count(size):
    return 2 if size <= 16 else 3 if size <= 32 else 4


def on_ridge(x, y, ridges):
    dx = (x - CENTRE[0]) / WIDTH_TO_HEIGHT
    dy = y - CENTRE[1]
    radius = math.hypot(dx, dy)
    spacing = OUTER_RADIUS / ridges
    # Ridge k is a ring of radius (k + 1) * spacing, 0.45 spacing wide.
    k = round(radius / spacing) - 1
    if k < 0 or k >= ridges or abs(radius - (k + 1) * spacing) > 0.225 * spacing:
        return False
    side = 1 if k % 2 == 0 else -1
    angle_from_down = math.atan2(side * dx, dy)
    return abs(angle_from_down - BREAK_AT) > BREAK_HALF_WIDTH


def pixels(size):
    """Rows top to bottom of (r, g, b, a)."""
    ridges = ridge_count(size)
    samples = 4 if size < 256 else 2
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            inside = ridge = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if in_square(x, y):
                        inside += 1
                        ridge += on_ridge(x, y, ridges)
            if inside == 0:
                row.append((0, 0, 0, 0))
                continue
            w = ridge / inside
            colour = tuple(round(b * (1 - w) + r * w) for b, r in zip(BACKGROUND, RIDGE))
            row.append(colour + (round(255 * inside / samples**2),))
        rows.append(row)
    return rows


def bitmap_entry(size, rows):
    """BITMAPINFOHEADER (height doubled for the mask), BGRA rows bottom up,
    then the AND mask (set where the pixel is fully transparent)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row_bytes = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for px, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[px // 8] |= 0x80 >> (px % 8)
        mask += bits
    return header + colour + bytes(mask)


def png_entry(size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_file():
    images = []
    for size in SIZES:
        rows = pixels(size)
        images.append((size, png_entry(size, rows) if size >= 256 else bitmap_entry(size, rows)))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in images:
        side = size % 256  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + b"".join(data for _, data in images)


def main():
    if len(sys.argv) != 2:
        print("usage: make_icon.py OUTPUT.ico", file=sys.stderr)
        return 2
    with open(sys.argv[1], "wb") as out:
        out.write(icon_file())
    return 0


if __name__ == "__main__":
    sys.exit(main())
