#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest, offscreen, on the embedded engine and on a throwaway
# PostgreSQL server of its own, with a throwaway CUPS print queue of its own (both stopped afterwards). The
# last line is CTest's summary. PULMO_JOBS limits the parallel compiler jobs and the tests run at once
# (default: one per core); other arguments go to CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${PULMO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
# shellcheck source=testserver.sh
source "$root/scripts/testserver.sh"
# shellcheck source=testcups.sh
source "$root/scripts/testcups.sh"
cd "$build"
ctest --output-on-failure --parallel "${PULMO_JOBS:-$(nproc)}" "$@"
