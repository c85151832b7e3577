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
done
