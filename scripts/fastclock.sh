#!/usr/bin/env bash
# Shows that a workstation whose clock runs fast escapes no password wait on a server: starts a throwaway
# PostgreSQL server (scripts/testserver.sh) with the demo hospital on it, then runs the log-in's tries as the
# program makes them (the build's pulmo_fastclock_tries: three wrong passwords of 1002, then the right one)
# under faketime, the workstation's clocks twenty times fast (PULMO_FASTCLOCK, '+0 x20' unless given), while the
# server keeps the true time. Each try's row in the log-in log is stamped by the server's clock, and each gap
# must be at least the wait due (1, 2 and 4 s); the program prints each gap and what its own timer counted.
# Exits 1 when a wait was cut short, 77 without faketime (scripts/setup.sh installs it). Needs the build:
# scripts/build.sh --target pulmo_fastclock_tries (which brings pulmo-db). ctest runs it as test_fastclock.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PULMO_BUILD_DIR:-$root/build}"
tries="$build/tests/suite/pulmo_fastclock_tries"
tool="$build/src/hospitaldb/pulmo-db"
for program in "$tries" "$tool"; do
    [ -x "$program" ] || { echo "fastclock: $program is missing: build it first" >&2; exit 2; }
done
command -v faketime >/dev/null || { echo "fastclock: faketime is missing (scripts/setup.sh installs it)" >&2; exit 77; }
# shellcheck source=testserver.sh
source "$root/scripts/testserver.sh"
server="${PULMO_TEST_POSTGRES%/postgres}/pulmo_fastclock"
/usr/lib/postgresql/15/bin/psql -q "$PULMO_TEST_POSTGRES" -c "CREATE DATABASE pulmo_fastclock" >/dev/null
QT_QPA_PLATFORM=offscreen "$tool" create --demo "$server" >/dev/null
speed="${PULMO_FASTCLOCK:-+0 x20}"
echo "fastclock: the workstation's clock at '$speed', the server's true"
started=$(date +%s%N)
# The program runs as faketime's child, its clocks (the wall clock and the steady timer alike) sped up.
PULMO_DATABASE="$server" QT_QPA_PLATFORM=offscreen faketime -f "$speed" "$tries" 1002 guess pulmo
echo "fastclock: the run took $(( ($(date +%s%N) - started) / 1000000 )) ms of true time"
