#!/usr/bin/env bash
# Times our workbook reader (bench_workbook: open from bytes, read every cell's text) and openpyxl
# (load_workbook, then every cell's value) on the same files, side by side, with the ratio. The two
# take turns, file by file, for three rounds.
# Usage: bench/workbook_vs_openpyxl.sh [path to bench_workbook]   (default: build/bench_workbook)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/bench_workbook}
[ -x "$bench" ] || { echo "no $bench: build first (scripts/build.sh build)" >&2; exit 1; }
# Debian's python has openpyxl; the pyenv python3 on PATH does not.
/usr/bin/python3 - "$bench" <<'PY'
import io
import json
import os
import statistics
import subprocess
import sys
import time

import openpyxl

bench = sys.argv[1]
fixtures = "tests/fixtures/workbooks/"
files = {"shipped_tables": os.path.join(os.path.dirname(bench), "assets", "全表.xlsx"),
         "openpyxl_inline_strings": fixtures + "bench_tables.xlsx",
         "libreoffice_shared_strings": fixtures + "bench_tables_libreoffice.xlsx"}
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def ours_ms(name):
    report = subprocess.run([bench, f"--benchmark_filter=/{name}$", "--benchmark_format=json",
                             "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                            check=True, capture_output=True, text=True).stdout
    for run in json.loads(report)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            return run["real_time"] * to_ms[run["time_unit"]]
    raise SystemExit(f"no median for {name}")


def openpyxl_ms(path, repetitions=3):
    data = open(path, "rb").read()
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        book = openpyxl.load_workbook(io.BytesIO(data))
        cells = sum(1 for sheet in book.worksheets for row in sheet.iter_rows(values_only=True) for _ in row)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times), cells


# The machine's load changes from second to second: the two readers take turns, file by file, and
# each figure is the median of the rounds.
rounds = 3
ours = {name: [] for name in files}
theirs = {name: [] for name in files}
cells = {}
for _ in range(rounds):
    for name, file in files.items():
        ours[name].append(ours_ms(name))
        ms, cells[name] = openpyxl_ms(file)
        theirs[name].append(ms)

print(f"{'workbook':<32}{'ours ms':>10}{'openpyxl ms':>14}{'ratio':>8}")
for name, file in files.items():
    mine, other = statistics.median(ours[name]), statistics.median(theirs[name])
    print(f"{os.path.basename(file):<32}{mine:>10.3f}{other:>14.2f}{other / mine:>7.1f}x   ({cells[name]} cells)")
PY
