#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) with the fuzz preset and runs each in turn: the
# picture decoder on its seeds and the BMP test corpus, the photo reader on
# its seeds. Exits non-zero when an input crashes one, trips a sanitizer or
# takes over 5 s; that input is left in build/fuzz/findings/.
#   scripts/fuzz.sh [RUNS | SECONDSs]   default: 20000 runs, at most 60 s, each
set -euo pipefail
cd "$(dirname "$0")/.."
limit=${1:-20000}
if [[ $limit == *s ]]; then
  runs=-1 seconds=${limit%s}
else
  runs=$limit seconds=60
fi

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

# New inputs go to a corpus of each target's own; the repository's folders are only read.
findings=build/fuzz/findings
mkdir -p "$findings"
fuzz() {
  local target=$1
  shift
  mkdir -p "build/fuzz/corpus/$target"
  "build/fuzz/fuzz/$target" \
    -runs="$runs" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "build/fuzz/corpus/$target" "$@"
}
fuzz bitmap_decoder_fuzzer fuzz/seeds tests/corpora/bmp/good tests/corpora/bmp/questionable tests/corpora/bmp/bad
fuzz photo_file_fuzzer fuzz/photo-seeds
