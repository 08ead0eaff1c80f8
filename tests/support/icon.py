"""icon.py <program.exe | icon.ico> [<program.exe>]

Reads a Windows icon back as Explorer and Settings > Apps find it: from a
built program, its one icon group (RT_GROUP_ICON) with id 1, each entry
naming an RT_ICON resource of the size it gives; from an icon file (the one
the installer gives Settings > Apps), its directory, each entry giving where
its image lies. Either holds 16, 24, 32, 48 and 256 pixels at 32 bits a
pixel. The 256-pixel image is a PNG of that size, the others bitmaps (height
doubled for the mask) whose pixels show a picture: transparent at the
rounded corners, opaque in the middle, in more than one colour. Given a
program after the icon file, the file's images must be the program's icon's,
byte for byte.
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


def program_images(path, expect):
    """(width, height, bit count, bytes, image) of each entry of the
    program's icon group, the image None where no RT_ICON has its id; None
    when there is no group to read."""
    pe = with_resources(path)
    group = sole_resource(pe, RT_GROUP_ICON, "icon group", expect)
    if group is None:
        return None
    entries = group_entries(group)
    expect("the group's header", True, entries is not None)
    if entries is None:
        return None
    icons = dict(resources_of(pe, RT_ICON))
    return [(width, height, bits, size, icons.get(icon_id))
            for width, height, bits, size, icon_id in entries]


def icon_file_images(path, expect):
    """The same from an icon file's directory (16 bytes an entry, the last
    four the image's offset in the file); None when its header is wrong."""
    with open(path, "rb") as file:
        data = file.read()
    reserved, kind, count = struct.unpack_from("<HHH", data) if len(data) >= 6 else (None,) * 3
    header_right = (reserved, kind) == (0, 1) and len(data) >= 6 + 16 * count
    expect("the icon file's header", True, header_right)
    if not header_right:
        return None
    images = []
    for index in range(count):
        width, height, _, _, _, bits, size, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * index)
        image = data[offset:offset + size] if offset + size <= len(data) else None
        images.append((width or 256, height or 256, bits, size, image))
    return images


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


def check_images(expect, images):
    expect("sizes, square", SIZES, [width for width, height, *_ in images if width == height])
    expect("32 bits a pixel", [32] * len(SIZES), [bits for _, _, bits, *_ in images])
    for side, _, _, size, image in images:
        expect(f"{side} px: an image of {size} bytes", size, None if image is None else len(image))
        if image is None or len(image) != size:
            continue
        if side >= 256:
            check_png(expect, side, image)
        else:
            check_bitmap(expect, side, image)


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: icon.py PROGRAM.exe|ICON.ico [PROGRAM.exe]", file=sys.stderr)
        return 2
    failures = []
    expect = expecter(failures)
    with open(sys.argv[1], "rb") as file:
        is_program = file.read(2) == b"MZ"
    images = (program_images if is_program else icon_file_images)(sys.argv[1], expect)
    if images is not None:
        check_images(expect, images)
        if len(sys.argv) == 3:
            program = program_images(sys.argv[2], expect)
            expect(f"the images of {sys.argv[2]}'s icon", True,
                   program is not None and program == images)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
