# shellcheck shell=bash
# Sourced by the test scripts: the count of failed checks and how each check
# reports itself. A script ends with `exit $((failures > 0))`.
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
expect() { # expect <what> <expected> <actual>
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1"$'\n'"  expected: $2"$'\n'"  actual:   $3"; fi
}
