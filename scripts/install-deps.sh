#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: packages already present are skipped by apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qtkeychain-qt6-dev
  libgl-dev libxcb1-dev
  zlib1g-dev libcurl4-openssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils xvfb xdotool xauth python3 python3-dateutil
  qt6-qpa-plugins fonts-dejavu-core fonts-dejavu fonts-liberation
  x11-apps imagemagick desktop-file-utils
  ktoblzcheck libktoblzcheck1-dev python3-stdnum
  poppler-utils python3-pyftpdlib python3-openssl openssl libreoffice-writer-nogui vsftpd
  clang libclang-rt-dev
)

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
