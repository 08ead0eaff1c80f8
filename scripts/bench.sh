#!/usr/bin/env bash
# Benchmarks, printed as tables of ratios:
#   engine  native x86-64 engine and each block function against OpenSSL,
#           and a static estimate of two blocks through each beside OpenSSL's
#           (bench/estimate.py) on Zen 1 and Zen 3
#   m32     32-bit x86 (-m32): a static estimate per block function beside
#           OpenSSL-32 (bench/estimate.py) on Haswell, Skylake, Zen 1 to
#           3 (AVX2) and Skylake-SP (AVX-512), the avx, avx2 and avx512
#           rounds timed here as x86-64 code
#           (bench/rounds_bench.cpp), and timings where the kernel runs
#           32-bit programs natively (MB/s, and cycles a block by the
#           time-stamp counter: bench/block_cycles.cpp)
#   file    whole 1 GiB file in the page cache: quillsum against sha512sum and
#           `openssl dgst -sha512` (hyperfine), and peak memory
# Usage: bash scripts/bench.sh [engine|m32|file]...   (no argument: all three)
# Builds in build/bench-native and build/bench-m32; results (JSON) land there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(engine m32 file)
reps=9
native=$root/build/bench-native
m32=$root/build/bench-m32
data=$root/build/bench-data

want() { local p; for p in "${parts[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }

build_native() {
  cmake --preset native -B "$native" -DQUILL_TESTS=OFF >/dev/null
  cmake --build "$native" -j2 --target quill_engine_bench quill_file_bench quill_block_trace \
    >/dev/null
  # quillsum itself where it builds; the whole-file timing falls back to
  # quill_file_bench (the same fingerprint code without the tool) otherwise.
  [ ! -f tool/CMakeLists.txt ] || cmake --build "$native" -j2 --target quillsum >/dev/null ||
    echo "quillsum did not build: timing quill_file_bench instead" >&2
}

# Google Benchmark with paired repetitions: every benchmark runs $reps times,
# interleaved at random, and each ratio is a median over the repetitions.
# The console table goes; errors and warnings (stderr) stay.
run_engine_bench() { # binary json
  "$1" --benchmark_repetitions=$reps --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.05 --benchmark_out="$2" --benchmark_out_format=json >/dev/null
}

ratio_table() { # json title [sha512sum MB/s]
  python3 bench/ratio_table.py "$@"
}

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "machine: $cpu, $(nproc) logical CPUs, $(uname -m)"

sha512sum_mbs=""
if want file; then
  build_native
  mkdir -p "$data"
  file=$data/1GiB.bin
  [ -f "$file" ] && [ "$(stat -c %s "$file")" = 1073741824 ] ||
    head -c 1073741824 /dev/urandom >"$file"
  cat "$file" >/dev/null  # into the page cache
  quill=$native/bench/quill_file_bench
  [ -x "$native/tool/quillsum" ] && quill=$native/tool/quillsum
  # setsid: no controlling terminal, so quillsum has no key to wait for;
  # -i: quillsum exits with status 1 on every path. Each command is named, so
  # that no path (which may hold blanks) is parsed back out of the results.
  # hyperfine -N splits a command into words as a shell would: %q quotes.
  hyperfine -N -i --warmup 1 --runs 5 --export-json "$data/file.json" \
    -n "$(basename "$quill")" "$(printf '%q ' setsid -w "$quill" "$file")" \
    -n sha512sum "$(printf '%q ' setsid -w sha512sum "$file")" \
    -n openssl "$(printf '%q ' setsid -w openssl dgst -sha512 "$file")" >/dev/null
  python3 bench/file_table.py "$data/file.json"
  sha512sum_mbs=$(cat "$data/file.json.sha512sum")
  echo
  echo "peak memory (maximum resident set size, /usr/bin/time -v)"
  peak() { # name command...
    local name=$1; shift
    setsid -w /usr/bin/time -v -o "$data/time.txt" "$@" "$file" >/dev/null || true
    echo "  $name: $(awk -F': ' '/Maximum resident/ {print $2}' "$data/time.txt") KiB"
  }
  peak "$(basename "$quill")" "$quill"
  peak sha512sum sha512sum
  peak openssl openssl dgst -sha512
fi

if want engine; then
  build_native
  run_engine_bench "$native/bench/quill_engine_bench" "$native/engine.json"
  ratio_table "$native/engine.json" "native $(uname -m) engine" $sha512sum_mbs
  # The x86-64 functions on AVX2 processors this machine may not be: two
  # blocks (the multi-block form's unit) traced under qemu.
  if [ "$(uname -m)" = x86_64 ]; then
    for model in znver1 znver3; do
      python3 bench/estimate.py --two "$native" "$model"
    done
  fi
fi

if want m32; then
  cmake -S . -B "$m32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/m32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DQUILL_TESTS=OFF >/dev/null
  cmake --build "$m32" -j2 --target quill_engine_bench quill_block_trace quill_block_cycles \
    >/dev/null
  # The static estimate needs no 32-bit processor: it traces under qemu. The
  # AVX2 processors first (Intel from Haswell, AMD from the first Zen), which
  # get avx2, then an AVX-512 one for avx512 (llvm-mca 15 has no Zen 4).
  for model in haswell skylake znver1 znver2 znver3 skylake-avx512; do
    python3 bench/estimate.py "$m32" "$model"
  done
  # The avx, avx2 and avx512 rounds timed on this processor (those it runs),
  # as x86-64 code with 32-bit addresses (bench/rounds_bench.cpp).
  if [ "$(uname -m)" = x86_64 ]; then
    cmake --preset native -B "$native" -DQUILL_TESTS=OFF >/dev/null
    cmake --build "$native" -j2 --target quill_rounds_bench >/dev/null
    "$native/bench/quill_rounds_bench"
  fi
  # Timings only where the kernel runs 32-bit programs itself: setup.sh
  # registers qemu for them (binfmt_misc) only where it cannot, and timings
  # under emulation say nothing about a processor.
  if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386 || ! "$m32/bench/quill_block_trace" --list >/dev/null 2>&1; then
    echo
    echo "32-bit x86 (-m32): this kernel runs 32-bit programs only through qemu-user; no timings"
  else
    run_engine_bench "$m32/bench/quill_engine_bench" "$m32/engine.json"
    ratio_table "$m32/engine.json" "32-bit x86 (-m32) engine, run natively"
    "$m32/bench/quill_block_cycles"
  fi
fi
