#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build/fuzz) and runs each for SECONDS (default 30) on its kept corpus, tests/fuzz/corpus/NAME. New inputs go to
# build/fuzz/found/NAME, so the kept corpus changes only by hand (see tests/fuzz/README.md). A crash, a hang
# (-timeout) or a broken promise stops the run with the input saved in build/fuzz/ and a non-zero exit.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
targets=(tsql convert)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINVREQ_FUZZ=ON \
    -DINVREQ_TESTS=OFF -DINVREQ_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

for name in "${targets[@]}"; do
    mkdir -p "build/fuzz/found/$name"
    echo "Fuzzing $name for $seconds s"
    (cd build/fuzz && "./tests/fuzz/${name}_fuzzer" "found/$name" "../../tests/fuzz/corpus/$name" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 2>"$name.log") || {
        tail -n 40 "build/fuzz/$name.log"
        exit 1
    }
    grep -E '^stat::number_of_executed_units|^Done' "build/fuzz/$name.log" || true
done
