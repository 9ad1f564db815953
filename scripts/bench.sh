#!/usr/bin/env bash
# Builds pulmo and its benchmarks, generates the hospitals they measure once into a cache folder (made again
# when the generator, the demo data or the schema change), runs the benchmarks and prints the tables:
#   LP 200,000 patients and 10,000 requests in three years
#   L  200,000 patients and 1,000,000 requests in three years
#   LR L's last 60 days alone: 200,000 patients and 54,795 requests in 60 days (L's requests a day), which
#      tells a statement whose cost grows with L's history from one that reads its days' activity
# each on the embedded engine (an SQLite folder) and on PostgreSQL 15 (a database of a server whose data
# folder is kept in the cache as well; it is started for the run and stopped after it). Their activity ends
# at the demo moment, the day the plan table's example values name.
# PULMO_BENCH_CACHE names the cache folder (default ~/.cache/pulmo-bench); PULMO_BENCH_ENGINES=sqlite or
# =postgresql measures one engine alone. Arguments go to the benchmark program (for instance
# --benchmark_filter=report/ for the reports alone, --benchmark_repetitions=9 for more repetitions).
# PULMO_BENCH_WORKSTATIONS=1 adds pulmo_workstations (one and eight workstations saving at once);
# PULMO_BENCH_DURABILITY=off runs the server without waiting for its disk (see below).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${PULMO_BUILD_DIR:-$root/build}"
cache="${PULMO_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pulmo-bench}"
engines="${PULMO_BENCH_ENGINES:-sqlite postgresql}"
mkdir -p "$cache"
tool="$build/src/hospitaldb/pulmo-db"
until="2026-03-16T10:00"

# What the generated hospitals depend on: a change to the generator, the demo data or the schema makes them anew.
stamp="$(cd "$root" && cat src/hospitaldb/generator*.cpp src/hospitaldb/generator*.h src/hospitaldb/demodata*.cpp \
    src/hospitaldb/schema/* src/hospitaldb/postgresql/* | sha1sum | cut -d' ' -f1)"

sizes=("LP 200000 10000 1095" "L 200000 1000000 1095" "LR 200000 54795 60")

if [[ " $engines " == *" sqlite "* ]]; then
    for size in "${sizes[@]}"; do
        read -r name patients requests days <<<"$size"
        folder="$cache/sqlite/$name"
        if [ ! -f "$folder/hospital.db" ] || [ "$(cat "$folder/stamp" 2>/dev/null)" != "$stamp" ]; then
            echo "bench: generating $name on SQLite ($patients patients, $requests requests in $days days)"
            rm -rf "$folder"
            mkdir -p "$folder"
            "$tool" generate --patients "$patients" --requests "$requests" --days "$days" --until "$until" \
                "$folder" >/dev/null
            echo "$stamp" >"$folder/stamp"
        fi
        export "PULMO_BENCH_$name=$folder"
    done
fi

if [[ " $engines " == *" postgresql "* ]]; then
    pg_bin=/usr/lib/postgresql/15/bin
    data="$cache/postgresql"
    as_owner=()
    if [ "$(id -u)" -eq 0 ]; then
        as_owner=(runuser -u postgres --)
    fi
    mkdir -p "$data"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$data"; fi
    if [ ! -f "$data/cluster/PG_VERSION" ]; then
        "${as_owner[@]}" "$pg_bin/initdb" -D "$data/cluster" -U pulmo -A trust -E UTF8 --no-locale >"$data/initdb.log"
    fi
    # shellcheck source=freeport.sh
    source "$root/scripts/freeport.sh"
    port="$(pulmo_free_port)"
    mkdir -p "$data/socket"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$data/socket"; fi
    # With the server's default durability, as a hospital runs it: every COMMIT waits for the disk, and a
    # save's COMMIT holds its rows meanwhile. PULMO_BENCH_DURABILITY=off starts it as scripts/testserver.sh
    # starts a throwaway one instead (nothing waits for the disk), a run to be labelled as such: its
    # workstation figures hide what the disk costs a save.
    durability=()
    if [ "${PULMO_BENCH_DURABILITY:-on}" = off ]; then
        durability=(-c fsync=off -c synchronous_commit=off -c full_page_writes=off)
        echo "bench: the server does not wait for its disk (PULMO_BENCH_DURABILITY=off)"
    fi
    "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$data/cluster" -l "$data/server.log" -w -t 120 \
        -o "-p $port -k $data/socket -c listen_addresses=127.0.0.1 ${durability[*]}" \
        start >/dev/null
    stop_server() { "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$data/cluster" -m fast -w stop >/dev/null 2>&1 || true; }
    trap stop_server EXIT
    server="postgresql://pulmo@127.0.0.1:$port"
    export PULMO_BENCH_POSTGRES="$server/postgres"
    for size in "${sizes[@]}"; do
        read -r name patients requests days <<<"$size"
        database="pulmo_bench_$(echo "$name" | tr '[:upper:]' '[:lower:]')"
        if [ "$(cat "$data/$name.stamp" 2>/dev/null)" != "$stamp" ]; then
            echo "bench: generating $name on PostgreSQL ($patients patients, $requests requests in $days days)"
            "$pg_bin/psql" -q -h 127.0.0.1 -p "$port" -U pulmo -d postgres \
                -c "DROP DATABASE IF EXISTS $database" -c "CREATE DATABASE $database"
            "$tool" generate --patients "$patients" --requests "$requests" --days "$days" --until "$until" \
                "$server/$database" >/dev/null
            echo "$stamp" >"$data/$name.stamp"
        fi
        export "PULMO_BENCH_PG_$name=$server/$database"
    done
fi

export QT_QPA_PLATFORM=offscreen
"$build/bench/pulmo_bench" --table="$build/bench/performance-table.md" "$@"
echo "bench: the tables are also in $build/bench/performance-table.md"
# PULMO_BENCH_WORKSTATIONS=1: then one and eight workstations saving at once, on the same engines and server.
if [ -n "${PULMO_BENCH_WORKSTATIONS:-}" ]; then
    "$build/bench/pulmo_workstations" --seconds=15 --workstations=1,8 --engines="${engines// /,}" \
        --table="$build/bench/workstations-table.md"
    echo "bench: the workstations' table is also in $build/bench/workstations-table.md"
fi
