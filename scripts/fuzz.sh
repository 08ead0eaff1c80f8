#!/usr/bin/env bash
# fuzz.sh [seconds per target] [target...]: builds the libFuzzer targets
# (clang, ASan, UBSan) and runs each for the given time (default 60 s),
# printing the number of cases each executed. A crash or a difference stops
# with the fuzzer's report and a non-zero status. QUILL_FUZZ_MAX_LEN caps an
# input (default 4096 bytes: every padding and block edge, many times over).
# A target with a dictionary beside its source (tests/fuzz/<target>.dict:
# the words of its input's grammar) is given it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
shift || true

cmake --preset fuzz -B "${QUILL_FUZZ_BUILD:-build/fuzz}" >/dev/null
cmake --build "${QUILL_FUZZ_BUILD:-build/fuzz}" -j "$(nproc)" >/dev/null

dir=${QUILL_FUZZ_BUILD:-build/fuzz}/tests/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$dir"/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi

status=0
for t in "${targets[@]}"; do
    corpus=build/fuzz-corpus/$t
    mkdir -p "$corpus"
    log=build/fuzz-corpus/$t.log
    options=(-max_total_time="$seconds" -print_final_stats=1 -max_len="${QUILL_FUZZ_MAX_LEN:-4096}")
    [ ! -f "tests/fuzz/$t.dict" ] || options+=(-dict="tests/fuzz/$t.dict")
    if "$dir/$t" "${options[@]}" "$corpus" >"$log" 2>&1; then
        runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
        printf '%-22s %12s cases  ok\n' "$t" "$runs"
    else
        printf '%-22s FAILED, see %s\n' "$t" "$log"
        tail -30 "$log"
        status=1
    fi
done
exit $status
