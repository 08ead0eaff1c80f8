"""file_table.py <hyperfine json>

The whole-file runs (hyperfine: quillsum, sha512sum, openssl dgst over one
file in the page cache) as a Markdown table, the ratios taken on CPU time;
writes sha512sum's MB/s of CPU time to <hyperfine json>.sha512sum for the
engine table. Run by scripts/bench.sh.
"""
import json, sys
r = json.load(open(sys.argv[1]))["results"]
med = {x["command"]: x["median"] for x in r}
# CPU time (user + system): a loaded machine disturbs it less than the
# elapsed time, so the ratios are taken on it.
cpu = {x["command"]: x["user"] + x["system"] for x in r}
print("\nwhole file, 1 GiB in the page cache (hyperfine, 5 runs: seconds the median, user "
      "and system the means)")
print("| program | seconds | user s | system s | CPU s | CPU / openssl dgst | CPU / sha512sum |")
print("| --- | --- | --- | --- | --- | --- | --- |")
for x in r:
    name = x["command"]
    print(f"| {name} | {med[name]:.3f} | {x['user']:.2f} | {x['system']:.2f} | {cpu[name]:.2f} "
          f"| {cpu[name] / cpu['openssl']:.2f}x | {cpu[name] / cpu['sha512sum']:.2f}x |")
with open(sys.argv[1] + ".sha512sum", "w") as f: f.write(str(1073741824 / cpu["sha512sum"] / 1e6))
