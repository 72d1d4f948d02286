#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) into build-fuzz/ and
# runs each for a while on a corpus seeded from fuzz/seeds/<target>/.
#   bash fuzz/run.sh [--seconds=N]    (default 60 seconds a target)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds=60
for arg in "$@"; do
    case $arg in
        --seconds=*) seconds=${arg#--seconds=} ;;
        *) echo "usage: fuzz/run.sh [--seconds=N]" >&2; exit 2 ;;
    esac
done
out=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$out"

flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)
read -ra qt_cflags <<<"$(pkg-config --cflags Qt6Gui)"
read -ra qt_libs <<<"$(pkg-config --libs Qt6Gui)"
picture=(picture/bmp_decoder.cpp picture/flatten_on_white.cpp)
declare -A sources=(
    [bmp]="fuzz/bmp_fuzz.cpp ${picture[*]}"
    [ico]="fuzz/ico_fuzz.cpp picture/ico_decoder.cpp ${picture[*]}"
)

for target in "${!sources[@]}"; do
    read -ra files <<<"${sources[$target]}"
    clang++ "${flags[@]}" "${qt_cflags[@]}" "${files[@]}" "${qt_libs[@]}" -o "$out/${target}_fuzz"
    mkdir -p "$out/corpus/$target"
    echo "fuzz: $target for ${seconds}s"
    QT_QPA_PLATFORM=offscreen "$out/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        "$out/corpus/$target" "fuzz/seeds/$target" 2>"$out/$target.log" || {
        tail -40 "$out/$target.log" >&2
        echo "fuzz: $target found a fault; the input is in $out" >&2
        exit 1
    }
    grep -E '^stat::number_of_executed_units|^cov:|Done' "$out/$target.log" | tail -2 || true
done
