#!/usr/bin/env bash
# Installs what is missing, builds the game twice (Release with the benchmarks, and ASan+UBSan with
# the tests, running the Release build's generators), runs every test, then runs each fuzzer briefly
# on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -- arcade arcade_benchmarks
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCADE_SANITIZE=ON -DARCADE_TOOLS_DIR="$PWD/build" \
  -- arcade_tests
ctest --test-dir build-asan --output-on-failure -j "$jobs"
scripts/fuzz.sh
