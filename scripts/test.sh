#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then the short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${OLA_TESTBUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOLA_SANITIZE=ON -DOLA_TESTS=ON
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 300
# Every reader of outside input under libFuzzer for a short, fixed budget.
bash scripts/fuzz.sh kurz
