#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest, offscreen, on the embedded engine and on a throwaway
# PostgreSQL server of its own (stopped afterwards). The last line is CTest's summary.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${PULMO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
# shellcheck source=testserver.sh
source "$root/scripts/testserver.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
