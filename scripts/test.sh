#!/usr/bin/env bash
# Installs what is missing, checks the house rules, builds, and passes every test: the unit,
# widget, performance and end-to-end tests of the Release build, then the unit and widget tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the tests of the decoding and
# encoding threads under ThreadSanitizer, then a short run of each fuzzer. Says how long each lane
# took, at the end, whether it passed or not.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

lanes=()
lane=
lane_start=0
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
begin_lane() {
    lane=$1
    lane_start=$SECONDS
    echo "== $lane"
}
end_lane() {
    lanes+=("$(printf '  %-22s %6s' "$lane" "$(minutes $((SECONDS - lane_start)))")")
    lane=
}
summary() {
    local status=$?
    [[ -n $lane ]] && lanes+=("$(printf '  %-22s %6s  failed' "$lane" "$(minutes $((SECONDS - lane_start)))")")
    echo "== lanes"
    printf '%s\n' "${lanes[@]}"
    printf '  %-22s %6s\n' total "$(minutes "$SECONDS")"
    exit "$status"
}
trap summary EXIT

begin_lane packages
bash scripts/install_deps.sh
end_lane

begin_lane layers
bash scripts/check_layers.sh
end_lane

# Here every warning is an error, in each build. The main build is the optimised one a packager
# makes, so that what the compiler finds only at -O3 is found here too. It compiles a target's
# sources sixteen at a time, as one file each (a unity build): the headers and the templates they
# share are then compiled once per group, which takes the build from five minutes to two. The
# sanitizer build below still compiles every source on its own, so a source that leans on another's
# includes is caught there.
werror=-DVM_WERROR=ON
unity="-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16"
begin_lane build
CMAKE_BUILD_TYPE=Release EXTRA_CMAKE_ARGS="${EXTRA_CMAKE_ARGS:-} $werror $unity" bash scripts/build.sh
end_lane

begin_lane style
BUILD_DIR=${BUILD_DIR:-build} bash scripts/check_style.sh
end_lane

begin_lane tests
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j2)
end_lane

# clang's sanitizers, with the fuzz targets built in the same folder for the fuzz lane.
sanitized=${SANITIZE_BUILD_DIR:-build-sanitize}
begin_lane "sanitizer build"
BUILD_DIR=$sanitized CMAKE_BUILD_TYPE=Debug \
    EXTRA_CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVM_SANITIZE=ON -DVM_FUZZ=ON $werror" \
    bash scripts/build.sh
end_lane
begin_lane "sanitizer tests"
(cd "$sanitized" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j2 -LE 'performance|e2e')
end_lane

# The tests that hand a picture's rows from the decoding thread to the encoding one, and those of
# the run that stamps pictures off the window thread, in a program of their own: ThreadSanitizer
# cannot follow the other tests that start processes from a threaded one.
threaded=${TSAN_BUILD_DIR:-build-tsan}
begin_lane "thread build"
cmake -S . -B "$threaded" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Debug -DVM_TSAN=ON \
    $werror >/dev/null
cmake --build "$threaded" -j"$(nproc)" --target test_threads
end_lane
begin_lane "thread tests"
# ThreadSanitizer needs the fixed memory layout it was built for, which address-space
# randomisation on newer kernels breaks.
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Moscow \
    TSAN_OPTIONS="halt_on_error=1 suppressions=$here/tests/tsan.supp" \
    setarch "$(uname -m)" -R "$threaded/tests/test_threads" --gtest_brief=1
end_lane

begin_lane fuzz
FUZZ_BUILD_DIR=$sanitized bash fuzz/run.sh --seconds="${FUZZ_SECONDS:-15}"
end_lane
