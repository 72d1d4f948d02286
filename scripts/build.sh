#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR), as $CMAKE_BUILD_TYPE (RelWithDebInfo by
# default), with $EXTRA_CMAKE_ARGS passed to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${EXTRA_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
