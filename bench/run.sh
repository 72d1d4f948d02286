#!/bin/sh
# Builds the benchmark with the project's CMake and runs it; arguments go to vistamark_bench
# (--runs=N, --copies=N, --sizes=WxH,..., --convert=PATH).
# BUILD_DIR picks the build folder (default: build in the checkout); a folder not yet
# configured is configured as RelWithDebInfo, or as CMAKE_BUILD_TYPE when that is set.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
case $build in /*) ;; *) build=$root/$build ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >&2
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
case $type in
    Release|RelWithDebInfo) ;;
    *) echo "run.sh: $build is a '$type' build; timings need Release or RelWithDebInfo" >&2; exit 2 ;;
esac

cmake --build "$build" --target vistamark_bench -j"$(nproc)" >&2
exec "$build/bench/vistamark_bench" "$@"
