"""version_resource.py <file> <version> <product name> <copyright>

Reads a Windows program's or library's version resource back from the built
file and checks it: the fixed file and product versions and the string table's
FileVersion and ProductVersion are <version> (major.minor.patch), the product
name and copyright are as given, OriginalFilename is the file's own name, the
file type matches the image (an application or a DLL) and there is a
description. Run with Debian's /usr/bin/python3, which has pefile.
"""
import os
import sys

from pe_checks import expecter, report, with_resources

# The fixed part's file type, as winver.h defines it.
VFT_APP = 1
VFT_DLL = 2


def four_part(version):
    parts = [int(p) for p in version.split(".")]
    return tuple(parts + [0] * (4 - len(parts)))


def split_version(ms, ls):
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def strings_of(pe):
    table = {}
    for file_info in getattr(pe, "FileInfo", []):
        for entry in file_info:
            for string_table in getattr(entry, "StringTable", []):
                for key, value in string_table.entries.items():
                    table[key.decode()] = value.decode()
    return table


def main():
    path, version, product, copyright_text = sys.argv[1:5]
    pe = with_resources(path)
    failures = []
    expect = expecter(failures)

    fixed_list = getattr(pe, "VS_FIXEDFILEINFO", None)
    if not fixed_list:
        print(f"FAILED: {path} has no version resource", file=sys.stderr)
        return 1
    fixed = fixed_list[0]
    expect("fixed file version", four_part(version),
           split_version(fixed.FileVersionMS, fixed.FileVersionLS))
    expect("fixed product version", four_part(version),
           split_version(fixed.ProductVersionMS, fixed.ProductVersionLS))
    is_dll = bool(pe.FILE_HEADER.Characteristics & 0x2000)  # IMAGE_FILE_DLL
    expect("file type", VFT_DLL if is_dll else VFT_APP, fixed.FileType)

    strings = strings_of(pe)
    expect("FileVersion", version, strings.get("FileVersion"))
    expect("ProductVersion", version, strings.get("ProductVersion"))
    expect("ProductName", product, strings.get("ProductName"))
    expect("LegalCopyright", copyright_text, strings.get("LegalCopyright"))
    expect("OriginalFilename", os.path.basename(path), strings.get("OriginalFilename"))
    expect("FileDescription present", True, bool(strings.get("FileDescription", "").strip()))

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
