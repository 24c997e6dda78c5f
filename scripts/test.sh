#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then the short fuzz runs.
# Ends with one line that says how both went; the exit code is non-zero when
# a test or a fuzz target failed (or the build did).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
BUILD=${OLA_TESTBUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOLA_SANITIZE=ON -DOLA_TESTS=ON -DOLA_WERROR=ON
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Leak detection is on; scripts/lsan.supp names the few leaks that are not ours.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

protokolle=$(mktemp -d)
trap 'rm -rf "$protokolle"' EXIT

# Both parts run even when the first fails, so the summary covers both.
tests_ok=0
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 300 2>&1 \
  | tee "$protokolle/ctest.log" || tests_ok=$?
# Every reader of outside input under libFuzzer for a short, fixed budget.
fuzz_ok=0
bash scripts/fuzz.sh kurz 2>&1 | tee "$protokolle/fuzz.log" || fuzz_ok=$?

# "100% tests passed, 0 tests failed out of 722"
zeile=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$protokolle/ctest.log" | tail -1 || true)
gesamt=$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$zeile")
fehlgeschlagen=$(sed -nE 's/.*passed, ([0-9]+) tests failed.*/\1/p' <<<"$zeile")
if [ -z "$gesamt" ]; then
  tests_text="Tests: keine gelaufen"
  tests_ok=1
else
  tests_text="Tests: $((gesamt - fehlgeschlagen)) bestanden, $fehlgeschlagen fehlgeschlagen"
  [ "$fehlgeschlagen" -eq 0 ] || tests_ok=1
fi
ziele=$(grep -c '^== fuzz_' "$protokolle/fuzz.log" || true)
abstuerze=$(grep -c '^!! fuzz_' "$protokolle/fuzz.log" || true)
if [ "$ziele" -eq 0 ]; then
  fuzz_text="Fuzz-Ziele: keines gelaufen"
  fuzz_ok=1
else
  fuzz_text="Fuzz-Ziele: $((ziele - abstuerze)) sauber, $abstuerze fehlgeschlagen"
fi

echo
if [ "$tests_ok" -eq 0 ] && [ "$fuzz_ok" -eq 0 ]; then
  echo "ERGEBNIS: alles gut. $tests_text; $fuzz_text."
  exit 0
fi
echo "ERGEBNIS: FEHLER. $tests_text; $fuzz_text."
exit 1
