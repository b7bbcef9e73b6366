#!/usr/bin/env bash
# Measures the figures of docs/reliability.md that take minutes: a saving and an acknowledging program killed with
# SIGKILL 100 times, the two concurrency tests repeated 10 times, and every waiting transfer of a demo hospital of
# scale 10 acknowledged. Runs the test programs of build/dev (build the targets crash_tests,
# request_document_concurrency_tests and receiving_tests there first).
set -euo pipefail
cd "$(dirname "$0")/../build/dev/tests"
export QT_QPA_PLATFORM=offscreen

echo "== a saving and an acknowledging program killed with SIGKILL, ${KILLS:-100} times"
INVREQ_KILLS="${KILLS:-100}" nice crash/crash_tests
echo "== 4 programs x 50 new requests, 10 times"
nice request/document/request_document_concurrency_tests --gtest_repeat=10 --gtest_brief=1
echo "== 2 programs acknowledging the same 50 transfers, 10 times"
nice receiving/receiving_tests --gtest_filter='ConcurrentAcknowledgement.*' --gtest_repeat=10 --gtest_brief=1
echo "== every waiting transfer of a demo hospital of scale ${DEMO_SCALE:-10} acknowledged, values issued and received"
INVREQ_DEMO_SCALE="${DEMO_SCALE:-10}" nice receiving/receiving_tests --gtest_filter='DemoPosting.*' --gtest_brief=1
