#!/usr/bin/env bash
# Installs what is missing, builds the game (only the binary and its assets) and opens its window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -- arcade
exec build/arcade play "$@"
