#!/usr/bin/env bash
# Runs one command beside a throwaway PostgreSQL 15 server of its own: a
# cluster made in a temporary folder, reached through a Unix socket in that
# folder (trusted) or on a free loopback port (with a password), and removed
# with everything in it when the command ends. The command finds the server
# through libpq's own variables: PGHOST (the socket folder), PGPORT, PGUSER
# (a superuser) and PGDATABASE; it may stop the server and start it again on
# the same port and socket, as a server lost mid-work comes back, with
# "$SERVER_CONTROL stop" and "$SERVER_CONTROL start".
#   tests/with-server.sh build/tests/tst_PgTable
# The server refuses to run as root, so under root it runs as `postgres`.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)
if [ -z "$bin" ]; then
  echo "with-server.sh: PostgreSQL 15 is not installed (bash scripts/install-deps.sh)" >&2
  exit 1
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/brilopro-server.XXXXXX")
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  as_server=(runuser -u postgres --)
fi
cleanup() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT

"${as_server[@]}" "$bin/initdb" -D "$dir/data" -U brilo -E UTF8 --locale=C.UTF-8 --no-sync \
  --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }

# Another run may hold a port just drawn: draw again.
started=""
for _ in $(seq 20); do
  port=$((20000 + RANDOM % 30000))
  if "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c full_page_writes=off" \
    start >/dev/null 2>&1; then
    started=yes
    break
  fi
done
if [ -z "$started" ]; then
  cat "$dir/server.log" >&2
  exit 1
fi

# A stop ends the server's connections at once (fast), as a machine that
# goes down does; a start waits until it takes connections again.
control=$dir/control
{
  echo '#!/usr/bin/env bash'
  printf '%q ' "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -m fast \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c full_page_writes=off"
  echo '"$1" >/dev/null'
} >"$control"
chmod 755 "$control"

export PGHOST="$dir" PGPORT="$port" PGUSER=brilo PGDATABASE=postgres SERVER_CONTROL="$control"
"$@"
