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

# The build's own generated sources (moc, resources) are not ours to judge.
tidy_db=$(mktemp -d)
trap 'rm -rf "$tidy_db"' EXIT
python3 - "$(cd "$build" && pwd)" "$tidy_db/compile_commands.json" <<'PY'
import json, os, sys
build = sys.argv[1] + os.sep
commands = json.load(open(os.path.join(build, "compile_commands.json")))
own = [c for c in commands if not os.path.join(c["directory"], c["file"]).startswith(build)]
json.dump(own, open(sys.argv[2], "w"))
PY
run-clang-tidy -quiet -extra-arg=-Wno-sign-conversion -p "$tidy_db" -j"$(nproc)" >"$tidy_db/tidy.log" 2>&1 || {
    grep -E 'warning:|error:' "$tidy_db/tidy.log" | sort -u >&2
    echo "style: clang-tidy found the problems above" >&2
    exit 1
}
echo "style: clang-tidy finds nothing"
