#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the tests: a temporary data folder, a free port on 127.0.0.1,
# trust authentication for the role "pulmo", run as the unprivileged "postgres" user when started as root.
# Source it: it exports PULMO_TEST_POSTGRES (the server's maintenance database) and stops the cluster and
# removes its folder when the sourcing shell exits.
pg_bin=/usr/lib/postgresql/15/bin
if [ ! -x "$pg_bin/initdb" ]; then
    echo "testserver: $pg_bin/initdb is missing (scripts/setup.sh installs postgresql-15)" >&2
    return 1 2>/dev/null || exit 1
fi
pulmo_pg_dir="$(mktemp -d "${TMPDIR:-/tmp}/pulmo-pg.XXXXXX")"
chmod 755 "$pulmo_pg_dir"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$pulmo_pg_dir"
    as_owner=(runuser -u postgres --)
fi
# shellcheck source=freeport.sh
source "$(dirname "${BASH_SOURCE[0]}")/freeport.sh"
"${as_owner[@]}" "$pg_bin/initdb" -D "$pulmo_pg_dir/data" -U pulmo -A trust -E UTF8 --no-locale >"$pulmo_pg_dir/initdb.log" 2>&1 ||
    { cat "$pulmo_pg_dir/initdb.log" >&2; return 1 2>/dev/null || exit 1; }
mkdir -p "$pulmo_pg_dir/socket" && chown --reference="$pulmo_pg_dir/data" "$pulmo_pg_dir/socket"
# A throwaway cluster: nothing needs to survive a crash, so it does not wait for the disk, unless
# PULMO_TEST_SERVER_DURABLE=yes asks for the server's own defaults (fsync, synchronous_commit and full page
# writes on, max_connections 100), as a hospital runs it. A port found free may be taken before the server
# binds it: then another port is tried. pulmo_pg_options keeps what it was started with, for a start again.
pulmo_pg_durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300"
if [ "${PULMO_TEST_SERVER_DURABLE:-}" = yes ]; then pulmo_pg_durability=""; fi
pulmo_pg_started=""
for _ in 1 2 3 4 5; do
    port="$(pulmo_free_port)"
    pulmo_pg_log="$pulmo_pg_dir/server-$port.log"
    pulmo_pg_options="-p $port -k $pulmo_pg_dir/socket -c listen_addresses=127.0.0.1 $pulmo_pg_durability"
    if "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pulmo_pg_dir/data" -l "$pulmo_pg_log" -w -t 60 \
        -o "$pulmo_pg_options" start >/dev/null; then
        pulmo_pg_started=yes
        break
    fi
    grep -q "could not create any TCP/IP sockets" "$pulmo_pg_log" || break
done
[ -n "$pulmo_pg_started" ] || { cat "$pulmo_pg_log" >&2; return 1 2>/dev/null || exit 1; }
export PULMO_TEST_POSTGRES="postgresql://pulmo@127.0.0.1:$port/postgres"
pulmo_stop_test_server() {
    "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pulmo_pg_dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$pulmo_pg_dir"
}
trap pulmo_stop_test_server EXIT
echo "testserver: PostgreSQL 15 on 127.0.0.1:$port (throwaway, $pulmo_pg_dir)"
