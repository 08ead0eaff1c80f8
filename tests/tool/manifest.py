"""manifest.py <program.exe>

Reads a Windows program's application manifest back from the built file (the
one resource of type 24, RT_MANIFEST, with id 1) and checks it: it parses as
XML; the program runs as its invoker (requestedExecutionLevel asInvoker, no
UI access); it names Windows 7, 8, 8.1 and 10/11 as supported; it is long-path
aware; and it sets no activeCodePage.
"""
import sys
import xml.etree.ElementTree as ElementTree

from pe_checks import expecter, report, sole_resource, with_resources

RT_MANIFEST = 24
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"

# The supportedOS ids Microsoft gives each system.
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def main():
    path = sys.argv[1]
    pe = with_resources(path)
    failures = []
    expect = expecter(failures)

    manifest = sole_resource(pe, RT_MANIFEST, "manifest", expect)
    if manifest is None:
        return report(failures)
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        print(f"FAILED: the manifest is not XML: {error}", file=sys.stderr)
        return 1

    expect("root element", f"{{{ASM_V1}}}assembly", root.tag)
    expect("manifestVersion", "1.0", root.get("manifestVersion"))
    levels = root.findall(f".//{{{ASM_V3}}}requestedExecutionLevel")
    expect("requestedExecutionLevel", [("asInvoker", "false")],
           [(level.get("level"), level.get("uiAccess")) for level in levels])
    ids = [os_.get("Id") for os_ in root.findall(
        f"./{{{COMPATIBILITY}}}compatibility/{{{COMPATIBILITY}}}application/"
        f"{{{COMPATIBILITY}}}supportedOS")]
    expect("supportedOS", sorted(SUPPORTED_OS), sorted(ids))
    aware = root.findall(
        f"./{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings/{{{SETTINGS_2016}}}longPathAware")
    expect("longPathAware", ["true"], [element.text.strip() for element in aware])
    expect("no activeCodePage", [],
           [element.tag for element in root.iter() if element.tag.endswith("}activeCodePage")])

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
