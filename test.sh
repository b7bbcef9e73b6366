#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test through ctest; before
# that, fuzzes the T-SQL translation and the conversions for a minute in a clang build of their own (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
./scripts/check-format.sh
./scripts/fuzz.sh 30
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DINVREQ_SANITIZE=ON -DINVREQ_BENCH=OFF >/dev/null
cmake --build build/test -j "$(nproc)"
cd build/test
ctest --output-on-failure -j "$(nproc)" "$@"
