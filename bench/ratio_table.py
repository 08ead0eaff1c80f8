"""ratio_table.py <benchmark json> <title> [sha512sum MB/s]

The engine benchmark's Google Benchmark output (paired, randomly interleaved
repetitions) as a Markdown table: MB/s of each column and its ratio to
OpenSSL, each a median over the repetitions; with a sha512sum speed, each
column at 1 MiB against it too. Run by scripts/bench.sh.
"""
import json, statistics, sys
from collections import defaultdict
doc = json.load(open(sys.argv[1])); title = sys.argv[2]
baseline = float(sys.argv[3]) if len(sys.argv) > 3 else None
runs = defaultdict(dict)  # (name, size) -> repetition -> bytes/s
registered = {}  # name -> the order the benchmark registered it in
for b in doc["benchmarks"]:
    if b.get("run_type") != "iteration": continue
    name, size = b["run_name"].rsplit("/", 1)
    runs[(name, int(size))][b.get("repetition_index", 0)] = b["bytes_per_second"]
    registered[name] = min(registered.get(name, b["family_index"]), b["family_index"])
# Columns in registration order: openssl, engine, then the block functions in
# the engine's table order.
names = sorted(registered, key=registered.get)
sizes = sorted({s for (_, s) in runs})
ctx = doc["context"]
print(f"\n{title}")
print(f"chosen block function: {ctx.get('chosen_block_function', '?')}; "
      f"median of {len(next(iter(runs.values())))} paired repetitions; MB/s and ratio to openssl")
label = lambda s: f"{s} B" if s < 1024 else (f"{s // 1024} KiB" if s < 1 << 20 else f"{s >> 20} MiB")
print("| message | " + " | ".join(names) + " |")
print("| --- |" + " --- |" * len(names))
for s in sizes:
    ref = runs[("openssl", s)]
    cells = []
    for n in names:
        r = runs.get((n, s))
        if not r: cells.append("-"); continue
        mbs = statistics.median(r.values()) / 1e6
        ratio = statistics.median(r[i] / ref[i] for i in r if i in ref)
        cells.append(f"{mbs:.0f}" if n == "openssl" else f"{mbs:.0f} ({ratio:.2f}x)")
    print(f"| {label(s)} | " + " | ".join(cells) + " |")
if baseline:
    print(f"\nsha512sum on a cached file: {baseline:.0f} MB/s of CPU time; at 1 MiB each against it:")
    for n in names:
        r = runs.get((n, 1 << 20))
        if r: print(f"  {n}: {statistics.median(r.values()) / 1e6 / baseline:.2f}x")
