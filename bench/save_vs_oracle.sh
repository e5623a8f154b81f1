#!/usr/bin/env bash
# Times one save written and read back in memory, side by side: ours (bench_save: the NRBF oracle's
# sample graph held in our records, through our save format) and .NET's BinaryFormatter on Mono (the
# oracle's bench mode, the same graph), with the ratio. The oracle is built into a temporary folder.
# Usage: bench/save_vs_oracle.sh [path to bench_save] [oracle rounds]   (default: build/bench_save 2000)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build/bench_save}
rounds=${2:-2000}
[ -x "$bench" ] || { echo "no $bench: build first (scripts/build.sh build)" >&2; exit 1; }
command -v mcs >/dev/null && command -v mono >/dev/null ||
  { echo "mcs or mono is missing (packages mono-mcs mono-runtime, see scripts/deps.sh)" >&2; exit 1; }
oracle=${ARCADE_NRBF_ORACLE:-}
for candidate in ../shared/reference/nrbf-oracle /work/shared/reference/nrbf-oracle; do
  [ -z "$oracle" ] && [ -f "$candidate/Oracle.cs" ] && oracle=$candidate
done
[ -n "$oracle" ] && [ -f "$oracle/Oracle.cs" ] || { echo "no NRBF oracle (set ARCADE_NRBF_ORACLE)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# mcs names the assembly after the output file; the sample classes belong to it.
mcs -nologo -r:System.Numerics -out:"$work/ArcadeGameLogic.exe" "$oracle/Oracle.cs"
mono "$work/ArcadeGameLogic.exe" bench "$rounds" >"$work/oracle.txt"
"$bench" --benchmark_filter='OracleSample' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$work/ours.csv"

# Oracle lines: "serialize total ms T per op us U"; ours: CSV rows "BM_OracleSampleWrite_median",…
awk -F, -v oracle="$work/oracle.txt" '
  BEGIN {
    while ((getline line < oracle) > 0) {
      n = split(line, w, " ")
      if (w[1] == "serialize") theirs["write"] = w[n]
      if (w[1] == "deserialize") theirs["read"] = w[n]
      if (w[1] == "stream") their_bytes = w[n]
    }
    unit["ns"] = 0.001; unit["us"] = 1; unit["ms"] = 1000
  }
  $1 ~ /_median"?$/ {
    name = $1; gsub(/"/, "", name)
    if (name ~ /OracleSampleWrite/) ours["write"] = $3 * unit[$5]
    if (name ~ /OracleSampleRead/) ours["read"] = $3 * unit[$5]
    if (name ~ /OracleSampleRoundTrip/) ours["both"] = $3 * unit[$5]
  }
  END {
    theirs["both"] = theirs["write"] + theirs["read"]
    printf "%-22s%12s%16s%9s\n", "the sample graph", "ours us", "BinaryFormatter", "ratio"
    split("write read both", order, " ")
    label["write"] = "write"; label["read"] = "read"; label["both"] = "write + read"
    for (i = 1; i <= 3; i++) {
      k = order[i]
      printf "%-22s%12.1f%16.1f%8.1fx\n", label[k], ours[k], theirs[k], theirs[k] / ours[k]
    }
    printf "(BinaryFormatter stream %s bytes; ours carries every field of our records)\n", their_bytes
  }' "$work/ours.csv"
