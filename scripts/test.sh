#!/usr/bin/env bash
# Installs what is missing, checks the house rules, builds, and passes every test: the unit,
# widget, performance and end-to-end tests of the plain build, then the unit and widget tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzzer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install_deps.sh

bash scripts/check_layers.sh
# Here every warning is an error, in each build.
werror=-DVM_WERROR=ON
EXTRA_CMAKE_ARGS="${EXTRA_CMAKE_ARGS:-} $werror" bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build} bash scripts/check_style.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j2)

sanitized=${SANITIZE_BUILD_DIR:-build-sanitize}
BUILD_DIR=$sanitized CMAKE_BUILD_TYPE=Debug EXTRA_CMAKE_ARGS="-DVM_SANITIZE=ON $werror" bash scripts/build.sh
(cd "$sanitized" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j2 -LE 'performance|e2e')

if [[ -x fuzz/run.sh ]]; then bash fuzz/run.sh --seconds="${FUZZ_SECONDS:-20}"; fi
