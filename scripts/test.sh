#!/usr/bin/env bash
# Installs what is needed, builds and runs the tests of one preset:
# `default` (every test) unless another is named, e.g. `asan` (the
# widget-free suites under the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
