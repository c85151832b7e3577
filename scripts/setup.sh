#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Run as root on a fresh machine.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev zlib1g-dev libminizip-dev
  libboost-wave-dev libboost-thread-dev libboost-filesystem-dev
  clang libclang-rt-dev lld
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
