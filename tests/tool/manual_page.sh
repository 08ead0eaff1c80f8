#!/usr/bin/env bash
# tool_manual_page.sh <page>: the manual page renders as man shows it with
# no warning at all (the settings lintian checks pages with), and its NAME
# line gives the whatis entry "quillsum - ...".
set -euo pipefail
page=$1
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "FAILED: $page renders with warnings:" >&2
    echo "$warnings" >&2
    exit 1
fi
whatis=$(lexgrog "$page") || true
[[ $whatis == *'"quillsum - '* ]] || { echo "FAILED: whatis entry: $whatis" >&2; exit 1; }
echo "ok: $page renders without warnings; $whatis"
