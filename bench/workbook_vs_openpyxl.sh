#!/usr/bin/env bash
# Times our workbook reader (bench_workbook: open from bytes, read every cell's text) and openpyxl
# (load_workbook, then every cell's value) on the same files, side by side, with the ratio.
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

report = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=5",
                         "--benchmark_report_aggregates_only=true"],
                        check=True, capture_output=True, text=True).stdout
ours = {}
for run in json.loads(report)["benchmarks"]:
    if run.get("aggregate_name") == "median":
        ours[run["run_name"].split("/")[-1]] = run["real_time"] * to_ms[run["time_unit"]]


def openpyxl_ms(path, repetitions=5):
    data = open(path, "rb").read()
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        book = openpyxl.load_workbook(io.BytesIO(data))
        cells = sum(1 for sheet in book.worksheets for row in sheet.iter_rows(values_only=True) for _ in row)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times), cells


print(f"{'workbook':<32}{'ours ms':>10}{'openpyxl ms':>14}{'ratio':>8}")
for name, file in files.items():
    theirs, cells = openpyxl_ms(file)
    print(f"{os.path.basename(file):<32}{ours[name]:>10.2f}{theirs:>14.2f}{theirs / ours[name]:>7.1f}x   ({cells} cells)")
PY
