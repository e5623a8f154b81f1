#!/usr/bin/env bash
# Records the replays here again, each with the run its own header names, after a change that is meant
# to alter the game's results: record.sh ARCADE_BINARY [FILE.replay…] (default: every one here).
set -euo pipefail
arcade=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
files=("$@")
[ ${#files[@]} -gt 0 ] || files=("$here"/*.replay)
for file in "${files[@]}"; do
    value() { sed -n "s/^$1 //p" "$file" | head -n 1; }
    run=(sim --quiet --seed "$(value seed)" --seconds "$(value seconds)")
    case $(value player) in
        greedy) run+=(--autoplay --strategy greedy) ;;
        idle) run+=(--autoplay --strategy idle) ;;
        none) ;;
        *) echo "record.sh: $file was not recorded by arcade sim" >&2; exit 2 ;;
    esac
    hours=$(value offline-hours)
    [ -z "$hours" ] || run+=(--fast-forward-offline "$hours")
    "$arcade" "${run[@]}" --record "$file" 2>/dev/null >/dev/null
    echo "recorded $file"
done
