#!/usr/bin/env bash
# Runs the bare engine test (bare_main.cpp) on one Bochs processor model and
# judges it by what the program wrote to port 0xe9: the entries the model
# must find usable, the one the engine must choose, an "ok" for each of them
# and for the public calls, and the verdict. Bochs itself exits with status 1
# even when the program ends as it should, so its status says nothing.
# Usage: run_model.sh BOCHS IMAGE BOCHSRC_TEMPLATE MODEL CHOSEN "USABLE..."
set -euo pipefail
bochs=$1 image=$2 template=$3 model=$4 chosen=$5 usable=$6

if [ -z "$bochs" ] || [ ! -x "$bochs" ]; then
    echo "bochs is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the disk for each run: Bochs locks the image it opens.
cp "$image" "$work/disk.img"
sed -e "s|@MODEL@|$model|" -e "s|@IMAGE@|$work/disk.img|" -e "s|@LOG@|$work/bochs.log|" \
    "$template" >"$work/bochsrc"
# Bochs starts in its debugger: "c" runs the machine.
echo c >"$work/commands"
status=0
timeout 100 "$bochs" -q -f "$work/bochsrc" -rc "$work/commands" </dev/null \
    >"$work/out" 2>"$work/err" || status=$?
# The program's lines, without Bochs's own (banner, debugger prompts).
grep -E '^(usable:|chosen:|entry |verdict:|exception |boot:)' "$work/out" >"$work/report" || true
cat "$work/report"

problems=()
[ "$status" -ne 124 ] || problems+=("Bochs did not finish within 100 seconds")
grep -qx "usable: $usable" "$work/report" ||
    problems+=("the usable entries are not: $usable")
grep -qx "chosen: $chosen" "$work/report" || problems+=("the engine did not choose $chosen")
for name in $usable "public calls"; do
    grep -qx "entry $name: ok" "$work/report" || problems+=("entry $name not ok")
done
grep -qx "verdict: pass" "$work/report" || problems+=("no passing verdict")
if [ ${#problems[@]} -gt 0 ]; then
    for problem in "${problems[@]}"; do echo "$model: $problem" >&2; done
    echo "--- Bochs's messages:" >&2
    grep -E '^[0-9]+[epf]\[' "$work/log" "$work/bochs.log" "$work/err" 2>/dev/null | tail -20 >&2 || true
    exit 1
fi
echo "$model: pass"
