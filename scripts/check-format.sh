#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it; prints the files.
# Run with --fix to format them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+\.(cpp|h):' | sort -u | tr -d ':' || true)
if [ -n "$bad" ]; then
    echo "These files are not formatted (scripts/check-format.sh --fix formats them):"
    echo "$bad"
    exit 1
fi
