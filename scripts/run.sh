#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the member program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLA_TESTS=OFF
cmake --build build -j "$(nproc)"
if [ -x build/shell/ola ]; then
  # Without a file of his own a newcomer gets a sample club, made once.
  if [ $# -eq 0 ]; then
    beispiel="${XDG_DATA_HOME:-$HOME/.local/share}/OLA Mitgliederverwaltung/Beispielverein.ola"
    if [ ! -f "$beispiel" ]; then
      mkdir -p "$(dirname "$beispiel")"
      build/cli/ola-cli beispiel "$beispiel" --mitglieder 250
    fi
    set -- "$beispiel"
  fi
  exec build/shell/ola "$@"
fi
exec build/cli/ola-cli --help
