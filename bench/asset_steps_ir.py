#!/usr/bin/env python3
"""Instructions of every warm-up piece from bench_asset_steps run under callgrind (see asset_steps.cpp).

Usage: python3 bench/asset_steps_ir.py /tmp/steps.cg   (reads /tmp/steps.cg.1, .2, ...)
"""
import glob
import re
import sys

base = sys.argv[1]
rows = []
for path in glob.glob(base + ".*"):
    m = re.search(r"\.(\d+)$", path)
    if not m:
        continue
    name, ir = None, 0
    for line in open(path):
        if line.startswith("desc: Trigger: Client Request: "):
            name = line.split(": ", 3)[3].strip()
        elif line.startswith(("summary:", "totals:")):
            ir = int(line.split()[1])
    if name:
        rows.append((int(m.group(1)), name, ir))
total = 0
for _, name, ir in sorted(rows):
    total += ir
    print(f"{name:34s} {ir / 1e6:10.2f} M")
print(f"{len(rows)} pieces, {total / 1e6:.1f} M instructions in all, the most {max(r[2] for r in rows) / 1e6:.2f} M")
