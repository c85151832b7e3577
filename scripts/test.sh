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
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
