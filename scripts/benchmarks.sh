#!/usr/bin/env bash
# Builds the benchmarks as a release build and prints the table of speed and
# memory targets, each figure beside its reference from the same run.
#   scripts/benchmarks.sh [MITGLIEDER] [KONTEN]
# Exit code 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
BUILD=${OLA_BENCHBUILD:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLA_SANITIZE=OFF -DOLA_TESTS=OFF -DOLA_GUI=ON \
  -DOLA_BENCH=ON >/dev/null
cmake --build "$BUILD" --target bench_uebersicht >/dev/null
"$BUILD/bench/bench_uebersicht" "$@"
