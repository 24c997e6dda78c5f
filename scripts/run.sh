#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the member program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLA_TESTS=OFF
cmake --build build -j "$(nproc)"
if [ -x build/shell/ola ]; then
  exec build/shell/ola "$@"
fi
exec build/cli/ola-cli --help
