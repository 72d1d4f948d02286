#!/usr/bin/env bash
# The house style: clang-format's layout and clang-tidy's naming, bugprone and performance
# checks over the project's own code. Needs a configured build folder for clang-tidy's
# compile commands (BUILD_DIR, default build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build=${BUILD_DIR:-build}

git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror
echo "style: clang-format finds nothing to change"

# Naming faults fail the check; other findings are shown for a person to weigh.
if ! findings=$(python3 scripts/run_tidy.py "$build" "$(nproc)"); then
    echo "$findings" >&2
    echo "style: clang-tidy found the problems above" >&2
    exit 1
fi
if [[ -n $findings ]]; then
    echo "$findings"
    echo "style: clang-tidy finds only the findings above to weigh"
else
    echo "style: clang-tidy finds nothing"
fi
