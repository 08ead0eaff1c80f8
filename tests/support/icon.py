"""icon.py <program.exe>

Reads a Windows program's icon back from the built file, as Explorer and
Settings > Apps find it: one icon group (RT_GROUP_ICON) with id 1, holding
16, 24, 32, 48 and 256 pixels at 32 bits a pixel, each entry naming an
RT_ICON resource of the size it gives. The 256-pixel image is a PNG of that
size, the others bitmaps (height doubled for the mask) whose pixels show a
picture: transparent at the rounded corners, opaque in the middle, in more
than one colour.
"""
import struct
import sys

from pe_checks import expecter, report, resources_of, sole_resource, with_resources

RT_ICON = 3
RT_GROUP_ICON = 14
SIZES = [16, 24, 32, 48, 256]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def group_entries(data):
    """(width, height, bit count, bytes, icon id) of each entry; 0 stands for 256."""
    reserved, kind, count = struct.unpack_from("<HHH", data)
    if (reserved, kind) != (0, 1) or len(data) != 6 + 14 * count:
        return None
    entries = []
    for index in range(count):
        width, height, _, _, _, bits, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", data, 6 + 14 * index)
        entries.append((width or 256, height or 256, bits, size, icon_id))
    return entries


def check_png(expect, side, image):
    expect(f"{side} px: a PNG", PNG_SIGNATURE, image[:8])
    width, height, depth, colour_type = struct.unpack_from(">IIBB", image, 16)
    expect(f"{side} px: PNG size, 8-bit RGBA", (side, side, 8, 6),
           (width, height, depth, colour_type))


def check_bitmap(expect, side, image):
    header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", image)
    expect(f"{side} px: bitmap header", (40, side, 2 * side, 1, 32),
           (header_size, width, height, planes, bits))
    mask_bytes = (side + 31) // 32 * 4 * side
    length = 40 + 4 * side * side + mask_bytes
    expect(f"{side} px: bitmap length", length, len(image))
    if len(image) != length:
        return
    # BGRA rows, bottom up.
    pixels = [image[40 + 4 * i:44 + 4 * i] for i in range(side * side)]
    corner, middle = pixels[0][3], pixels[side * (side // 2) + side // 2][3]
    expect(f"{side} px: transparent corner, opaque middle", (0, 255), (corner, middle))
    colours = {pixel[:3] for pixel in pixels if pixel[3] == 255}
    expect(f"{side} px: more than one colour", True, len(colours) > 1)


def main():
    pe = with_resources(sys.argv[1])
    failures = []
    expect = expecter(failures)

    group = sole_resource(pe, RT_GROUP_ICON, "icon group", expect)
    if group is None:
        return report(failures)
    entries = group_entries(group)
    expect("the group's header", True, entries is not None)
    if entries is None:
        return report(failures)
    expect("sizes, square", SIZES, [width for width, height, *_ in entries if width == height])
    expect("32 bits a pixel", [32] * len(SIZES), [bits for _, _, bits, *_ in entries])

    icons = dict(resources_of(pe, RT_ICON))
    for side, _, _, size, icon_id in entries:
        image = icons.get(icon_id)
        expect(f"{side} px: RT_ICON {icon_id} of {size} bytes", size,
               None if image is None else len(image))
        if image is None or len(image) != size:
            continue
        if side >= 256:
            check_png(expect, side, image)
        else:
            check_bitmap(expect, side, image)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
