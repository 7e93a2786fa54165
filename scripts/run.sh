#!/usr/bin/env bash
# Installs what is needed, builds both programs, prepares empty tables once in
# the data folder (~/BriloPro by default, or the folder given as argument) and
# starts BriloPro there. Reklam starts with build/bin/Reklam.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data_dir=${1:-"$HOME/BriloPro"}

bash "$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset default)
cmake --build "$root/build" -j"$(nproc)" --target BriloPro BriloProKur Reklam

exec "$root/build/bin/BriloProBaslat" "$data_dir"
