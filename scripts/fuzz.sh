#!/usr/bin/env bash
# Builds the picture decoder's fuzz target (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) with the fuzz preset and runs it on the seeds
# and the BMP test corpus. Exits non-zero when an input crashes it, trips a
# sanitizer or takes over 5 s; that input is left in build/fuzz/findings/.
#   scripts/fuzz.sh [RUNS | SECONDSs]   default: 20000 runs, at most 60 s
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

# New inputs go to a corpus of the run's own; the repository's folders are only read.
work=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$work" "$findings"
build/fuzz/fuzz/bitmap_decoder_fuzzer \
  -runs="$runs" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$findings/" -print_final_stats=1 \
  "$work" fuzz/seeds tests/corpora/bmp/good tests/corpora/bmp/questionable tests/corpora/bmp/bad
