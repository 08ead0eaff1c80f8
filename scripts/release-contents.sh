# shellcheck shell=bash
# What a release holds, for scripts/release.sh, which makes it, and
# tests/release/check.sh, which checks it. Sourced with $root set to the
# source tree.

# The project's version, from the file CMake's project() reads it from.
quill_version=$(<"${root:?}/VERSION")
[[ $quill_version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || {
    echo "VERSION: '$quill_version' is not MAJOR.MINOR.PATCH" >&2
    exit 1
}

# The documents the README links to, every Markdown file of docs/: beside
# the README wherever it is read (in the zips and the installed folder).
quill_docs=()
for _quill_doc in "$root"/docs/*.md; do quill_docs+=("docs/${_quill_doc##*/}"); done
unset _quill_doc

# Each Windows zip's files, under its one folder quill-VERSION-TARGET/.
# shellcheck disable=SC2034 # used by the scripts that source this file
quill_zip_files=(quill.exe quillsum.exe quillcore.dll README.md LICENSE "${quill_docs[@]}"
    include/quillcore.h include/quillcore_export.h
    lib/quillcore.def lib/quillcore.lib lib/libquillcore.dll.a)

# The zip's files each Windows installer installs (packaging/quill.wxs names
# them for wixl, and scripts/make-msi.sh the documents).
# shellcheck disable=SC2034 # used by the scripts that source this file
quill_msi_files=(quill.exe quillsum.exe README.md LICENSE "${quill_docs[@]}")

# Whether a zip's file is a program or a library: the files a signed release
# gives an Authenticode signature.
quill_zip_file_is_signed() { [[ $1 == *.exe || $1 == *.dll ]]; }
