"""What the checks of a built Windows file share (version_resource.py,
manifest.py, icon.py): the file read with its resources, and results printed
one by one, failures to standard error. Debian's /usr/bin/python3 has
pefile.
"""
import sys

import pefile


def with_resources(path):
    """The PE file at `path`, its resource directory parsed."""
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    return pe


def resources_of(pe, resource_type):
    """(id, bytes) of every resource of one type, in the file's order."""
    found = []
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in directory.entries if directory else []:
        if entry.id != resource_type:
            continue
        for name in entry.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                found.append((name.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def sole_resource(pe, resource_type, what, expect):
    """The bytes of the file's one resource of a type, which must have id 1
    (checked as "one <what>, id 1"); None when there is not exactly one."""
    found = resources_of(pe, resource_type)
    expect(f"one {what}, id 1", [1], [resource_id for resource_id, _ in found])
    return found[0][1] if len(found) == 1 else None


def expecter(failures):
    """expect(what, expected, actual): prints "ok: what", or adds a failure."""

    def expect(what, expected, actual):
        if expected != actual:
            failures.append(f"{what}: expected {expected!r}, got {actual!r}")
        else:
            print(f"ok: {what}")

    return expect


def report(failures):
    """Prints the failures; the exit status: 1 when there are any."""
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0
