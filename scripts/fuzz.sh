#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer, writes their seeds and
# runs every target on them.
#
#   scripts/fuzz.sh                 short run: a fixed number of executions per target (CI)
#   scripts/fuzz.sh lang [SEKUNDEN] long run: SEKUNDEN per target (default 300)
#   scripts/fuzz.sh laeufe N        N executions per target
#   OLA_FUZZZIELE="fuzz_ini fuzz_zeb" scripts/fuzz.sh ...   only these targets
#
# The working corpus grows in $BUILD/fuzz-korpus/<target>; a crashing input
# lands in $BUILD/fuzz-funde/. Inputs that once crashed a reader are kept
# among the target's own seeds, or as files in fuzz/funde/<target>/; both
# run on every start.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${OLA_FUZZBUILD:-build-fuzz}
JOBS=${OLA_FUZZJOBS:-$(nproc)}

modus=${1:-kurz}
case "$modus" in
  kurz) budget=(-runs="${OLA_FUZZLAEUFE:-2000}") ;;
  laeufe) budget=(-runs="${2:?Anzahl fehlt}") ;;
  lang) budget=(-max_total_time="${2:-300}") ;;
  *) echo "Aufruf: $0 [kurz | laeufe N | lang [SEKUNDEN]]" >&2; exit 2 ;;
esac

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLA_FUZZ=ON -DOLA_TESTS=OFF -DOLA_GUI=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
ninja -C "$BUILD" -j "$JOBS" fuzz_alle

ziele=${OLA_FUZZZIELE:-$(find "$BUILD/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p "$BUILD/fuzz-funde"
fehler=0
for ziel in $ziele; do
  programm="$BUILD/fuzz/$ziel"
  saaten="$BUILD/fuzz-saaten/$ziel"
  korpus="$BUILD/fuzz-korpus/$ziel"
  funde="fuzz/funde/$ziel"
  rm -rf "$saaten"
  mkdir -p "$korpus"
  "$programm" --seeds="$saaten"
  verzeichnisse=("$korpus" "$saaten")
  [ -d "$funde" ] && verzeichnisse+=("$funde")
  echo "== $ziel (${budget[*]})"
  if ! "$programm" "${budget[@]}" -timeout=20 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$BUILD/fuzz-funde/$ziel-" "${verzeichnisse[@]}" >"$BUILD/fuzz-funde/$ziel.log" 2>&1; then
    echo "!! $ziel: Absturz, siehe $BUILD/fuzz-funde/$ziel.log"
    tail -40 "$BUILD/fuzz-funde/$ziel.log"
    fehler=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$BUILD/fuzz-funde/$ziel.log" | tr '\n' ' '
    echo
  fi
done
exit $fehler
