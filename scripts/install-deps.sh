#!/usr/bin/env bash
# Installs the Debian packages the project needs.
#   scripts/install-deps.sh        what building and running the programs need
#   scripts/install-deps.sh test   that, plus what the tests, benchmarks and
#                                  fuzz runs need
# Safe to run again: packages already present are skipped.
set -euo pipefail

# Building and running: compiler, Qt, libraries, fonts, the bank directory.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qtkeychain-qt6-dev
  libgl-dev libxcb1-dev
  zlib1g-dev libcurl4-openssl-dev
  qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core fonts-dejavu fonts-liberation
  libktoblzcheck1v5
)

# Only the tests, benchmarks and fuzz runs: test frameworks, a virtual
# display and its tools, reference programs (account checks, IBAN checks,
# Easter dates, an SQLite table for opening and saving), PDF and office converters, FTP servers, clang for libFuzzer.
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils xvfb xdotool xauth x11-apps imagemagick desktop-file-utils
  python3 python3-dateutil python3-stdnum
  ktoblzcheck libktoblzcheck1-dev libsqlite3-dev
  poppler-utils libreoffice-writer-nogui
  python3-pyftpdlib python3-openssl openssl vsftpd
  clang libclang-rt-dev
)

case "${1:-}" in
  "") ;;
  test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  *) echo "Aufruf: $0 [test]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The oracle of the bank statement tests: statement parsers of other authors
# from the npm registry (tests/orakel, versions fixed by its lock file).
# Without them that test is skipped, so a missing registry is only a warning.
if [ "${1:-}" = test ]; then
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm ||
      echo "Warnung: Node.js fehlt; der Vergleich der Kontoauszüge mit anderen Parsern entfällt." >&2
  fi
  orakel="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/orakel"
  if command -v npm >/dev/null && [ ! -d "$orakel/node_modules/camt-parser" ]; then
    (cd "$orakel" && npm ci --no-audit --no-fund --loglevel=error) ||
      echo "Warnung: die Pakete in tests/orakel ließen sich nicht installieren." >&2
  fi
fi
