#!/usr/bin/env bash
# Builds and runs the whole test suite: the default build, then the sanitizer build.
# Usage: [JOBS=n] scripts/test.sh [--fast]   (--fast skips the sanitizer build; JOBS defaults to every core)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${JOBS:-$(nproc)}
presets=(default sanitize)
[ "${1:-}" = "--fast" ] && presets=(default)
for preset in "${presets[@]}"; do
  echo "== ${preset}"
  # A build folder that another generator made (the presets generate Ninja files) is made anew.
  cache="build/${preset}/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "build/${preset}"
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    # A host outside the tree builds against the installed package alone, converts a Blueprint and undoes it.
    echo "== outside host"
    rm -rf build/outside-host
    cmake --install build/default --prefix build/outside-host/install >/dev/null
    cmake -S Tests/OutsideHost -B build/outside-host/build -DCMAKE_PREFIX_PATH="$PWD/build/outside-host/install" >/dev/null
    cmake --build build/outside-host/build -j "$jobs"
    build/outside-host/build/quorify-outside-host
  fi
done
