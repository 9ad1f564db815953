#!/usr/bin/env bash
# The crash series: eight workstations (processes of their own) save twenty-line charges through the program's
# own save on a PostgreSQL 15 server of the series' own, run with the server's default durability, while the
# server is stopped as a crash stops it, N times: in turn `pg_ctl stop -m immediate` and a kill -9 of the
# postmaster, each time started again while the workstations keep saving and open their connections again as
# the windows do. Once in each patient mode: every workstation charging a patient of its own ("each"), and
# all the same patient ("same"). Then every table the saves write is read back against what the workstations
# were told (bench/crashseries.cpp): each save told saved there whole and once under the slip it was told,
# none under another's slip, nothing kept that was not told saved, the stock lowered by its stock cards, the
# charge slip and request numbers without a gap or a repeat, no window stuck. Exits 3 on any breach. Every
# eighth crash (--long-outages=K: every K-th; 0, none) keeps the server away longer than a window's re-opening
# tries, so that a save whose answer was lost is told "cannot be told" and looked for at a later Save.
#
#   scripts/crashseries.sh [--crashes=24] [--workstations=8] [--patients=each,same] [--long-outages=8]
#
# Needs the build (scripts/build.sh --target pulmo_crashseries); PULMO_BUILD_DIR names another build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PULMO_BUILD_DIR:-$root/build}"
crashes=24
workstations=8
patients="each,same"
long_outages=8
for a in "$@"; do
    case "$a" in
    --crashes=*) crashes="${a#*=}" ;;
    --workstations=*) workstations="${a#*=}" ;;
    --patients=*) patients="${a#*=}" ;;
    --long-outages=*) long_outages="${a#*=}" ;;
    *)
        echo "crashseries: unknown argument $a" >&2
        exit 2
        ;;
    esac
done
bin="$build/bench/pulmo_crashseries"
if [ ! -x "$bin" ]; then
    echo "crashseries: $bin is missing (scripts/build.sh --target pulmo_crashseries)" >&2
    exit 2
fi
export QT_QPA_PLATFORM=offscreen TZ=UTC PULMO_TEST_PASSWORD_COST=minimum
# shellcheck source=testserver.sh
PULMO_TEST_SERVER_DURABLE=yes source "$root/scripts/testserver.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/pulmo-crashes.XXXXXX")"
pids=()
finish() {
    for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
    pulmo_stop_test_server
    rm -rf "$work"
}
trap finish EXIT
data="$pulmo_pg_dir/data"
pg_ctl() { "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$data" "$@"; }

# The server stopped as a crash stops it: every session ends at once, nothing is flushed.
crash() {
    if [ "$1" = immediate ]; then
        pg_ctl -m immediate -w stop >/dev/null
    else
        local postmaster
        postmaster="$(head -n 1 "$data/postmaster.pid")"
        kill -9 "$postmaster"
        while kill -0 "$postmaster" 2>/dev/null; do sleep 0.05; done
    fi
}
# Started again; after a kill -9 of the postmaster its sessions end on their own first (the server refuses to
# start while one still holds its memory).
start_again() {
    for _ in $(seq 1 240); do
        if pg_ctl -l "$pulmo_pg_log" -w -t 120 -o "$pulmo_pg_options" start >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.25
    done
    echo "crashseries: the server did not start again" >&2
    tail -n 20 "$pulmo_pg_log" >&2
    return 1
}
told_saved() { cat "$1"/ws*.log 2>/dev/null | grep -c '^saved' || true; }
# Waits until the workstations have been told a save since `$2` saves (two minutes at most).
saving_again() {
    local until=$((SECONDS + 120))
    while [ "$(told_saved "$1")" -le "$2" ] && [ $SECONDS -lt $until ]; do sleep 0.1; done
}

status=0
for mode in ${patients//,/ }; do
    dir="$work/$mode"
    mkdir -p "$dir"
    began=$SECONDS
    location="$("$bin" prepare --server="$PULMO_TEST_POSTGRES" --name="pulmo_crashes_$mode" \
        --workstations="$workstations" --patients="$mode" --out="$dir")"
    pids=()
    for id in $(seq 0 $((workstations - 1))); do
        "$bin" workstation --location="$location" --id="$id" --patients="$mode" --stop="$dir/stop" \
            --out="$dir/ws$id.log" 2>"$dir/ws$id.err" &
        pids+=($!)
    done
    ways=(0 0)
    long=0
    for i in $(seq 1 "$crashes"); do
        saving_again "$dir" "$(told_saved "$dir")"
        sleep "0.$(shuf -i 1-9 -n 1)"
        if [ $((i % 2)) -eq 1 ]; then way=immediate; ways[0]=$((ways[0] + 1)); else way=kill; ways[1]=$((ways[1] + 1)); fi
        crash "$way"
        if [ "$long_outages" -gt 0 ] && [ $((i % long_outages)) -eq 0 ]; then
            sleep 40
            long=$((long + 1))
        else
            sleep "0.$(shuf -i 0-9 -n 1)"
        fi
        start_again
    done
    saving_again "$dir" "$(told_saved "$dir")"
    touch "$dir/stop"
    failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
    pids=()
    echo "== patients: $mode; $workstations workstations; $crashes crashes (${ways[0]} pg_ctl stop -m immediate, ${ways[1]} kill -9 of the postmaster; $long of them 40 s away) in $((SECONDS - began)) s"
    if [ "$failed" -gt 0 ]; then
        echo "$failed workstation(s) ended in failure:"
        cat "$dir"/ws*.err
        status=3
    fi
    "$bin" check --location="$location" --out="$dir" || status=3
done
exit $status
