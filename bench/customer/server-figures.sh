#!/usr/bin/env bash
# The server figures of bench_tables and bench_birthday, on a throwaway
# PostgreSQL server started for the run (tests/with-server.sh) and removed
# after it. Sizes as for the benchmarks (default 100000 1000000).
#   bench/customer/server-figures.sh [SIZE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${BENCH_DIR:-$root/build/bench}
[ $# -gt 0 ] || set -- 100000 1000000
exec "$root/tests/with-server.sh" bash -c '"$1" --server "${@:3}" && "$2" --server "${@:3}"' \
  server-figures "$bench/bench_tables" "$bench/bench_birthday" "$@"
