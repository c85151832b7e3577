#!/usr/bin/env bash
# Sets up, builds and runs the main job on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-$(nproc)}" --target quorify-demo
build/default/quorify-demo "$@"
