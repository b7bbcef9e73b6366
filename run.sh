#!/usr/bin/env bash
# Builds the program and runs it on the embedded demo server (created on first use).
#   ./run.sh            opens the program (offscreen smoke run when there is no display)
#   ./run.sh --smoke    opens the main window offscreen, saves a screenshot, prints its path and exits
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINVREQ_TESTS=OFF -DINVREQ_BENCH=OFF >/dev/null
cmake --build build/release --target inventory-request invsql

server="${INVREQ_SERVER:-$PWD/demo-server}"
if [ ! -d "$server" ]; then
    echo "Creating the demo server in $server"
    ./build/release/tools/invsql/invsql --server "$server" --create-demo
fi

smoke=""
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: running offscreen and saving a screenshot instead."
    smoke=1
fi

account=(--user "${INVREQ_USER:-1001}")
export INVREQ_PASSWORD="${INVREQ_PASSWORD:-DEMO1234}"
if [ -n "$smoke" ]; then
    shot="$PWD/build/smoke.png"
    QT_QPA_PLATFORM=offscreen ./build/release/src/inventory-request --server "$server" "${account[@]}" --smoke "$shot"
else
    exec ./build/release/src/inventory-request --server "$server"
fi
