#!/usr/bin/env bash
# Installs what is missing, builds the game twice (Release, and ASan+UBSan for the tests),
# runs every test, then runs each fuzzer briefly on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCADE_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure -j "$jobs"
scripts/fuzz.sh
