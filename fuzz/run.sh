#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UBSan; CMake option VM_FUZZ)
# into build-fuzz/ (or $FUZZ_BUILD_DIR, taken as it is when already configured with VM_FUZZ) and
# runs each for a while on a corpus in build-fuzz/corpus/<target>/, seeded
# from fuzz/seeds/<target>/. Prints each target's executions and final coverage; fails when a
# target finds a fault, naming the input, which is kept in build-fuzz/faults/.
#   bash fuzz/run.sh [--seconds=N] [--only=TARGET]   (default 60 seconds a target, every target)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
targets=(bmp ico jpeg jpeg_blocks jpeg_metadata settings list text)
seconds=60
only=
usage() {
    echo "usage: fuzz/run.sh [--seconds=N] [--only=TARGET]   TARGET: ${targets[*]}" >&2
    exit 2
}
for arg in "$@"; do
    case $arg in
        --seconds=*) seconds=${arg#--seconds=} ;;
        --only=*) only=${arg#--only=} && only=${only%_fuzz} ;;
        *) usage ;;
    esac
done
# libFuzzer takes 0 seconds as "no limit".
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
if [[ -n $only ]]; then
    [[ " ${targets[*]} " == *" $only "* ]] || usage
    targets=("$only")
fi

out=${FUZZ_BUILD_DIR:-build-fuzz}
# A build folder configured with VM_FUZZ already (the test command's sanitizer build) is used as
# it is. Otherwise: Debug keeps Qt's own checks on (the bounds of string views, lists and arrays
# in its inline code); -O1 keeps the targets fast.
if ! grep -qs '^VM_FUZZ:BOOL=ON$' "$out/CMakeCache.txt"; then
    if ! configured=$(cmake -S . -B "$out" -DVM_FUZZ=ON -DVM_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DBUILD_TESTING=OFF 2>&1); then
        echo "$configured" >&2
        exit 1
    fi
fi
cmake --build "$out" --target "${targets[@]/%/_fuzz}" -j2 >/dev/null

# A JPEG header may ask for the largest picture the program opens, 1 GiB of pixels, and libjpeg
# may take 2 GiB more for a progressive one: the program allows that much, so the target does.
declare -A memory=([jpeg]=6144)
mkdir -p "$out/faults"
# Runs one target; its lines go to $out/<target>.result, and a fault leaves $out/<target>.fault.
fuzz_one() {
    local target=$1 corpus="$out/corpus/$1" log="$out/$1.log"
    mkdir -p "$corpus"
    rm -f "$out/$target.fault"
    # An input that takes a minute counts as a fault, as a hang would.
    if QT_QPA_PLATFORM=offscreen "$out/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=60 \
        -rss_limit_mb="${memory[$target]:-2048}" -print_final_stats=1 -artifact_prefix="$out/faults/$target-" \
        "$corpus" "fuzz/seeds/$target" 2>"$log"; then
        executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [^ ]*' "$log" | tail -1)
        echo "fuzz: $target: $executions executions, $coverage" >"$out/$target.result"
    else
        {
            tail -40 "$log"
            input=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
            echo "fuzz: $target found a fault; the input is ${input:-not saved (see $log)}"
        } >"$out/$target.result"
        echo "$target: ${input:-$log}" >"$out/$target.fault"
    fi
}
# A target runs on each core at once.
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
    echo "fuzz: $target for ${seconds}s"
    fuzz_one "$target" &
done
wait
faults=()
for target in "${targets[@]}"; do
    if [[ -f $out/$target.fault ]]; then
        cat "$out/$target.result" >&2
        faults+=("$(cat "$out/$target.fault")")
    else
        cat "$out/$target.result"
    fi
done
if ((${#faults[@]})); then
    printf 'fuzz: fault found by %s\n' "${faults[@]}" >&2
    exit 1
fi
