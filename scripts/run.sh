#!/usr/bin/env bash
# Sets up, builds and starts pulmo on its embedded demo database (or on PULMO_DATABASE when set). Only the
# program and its database tool are built here; scripts/test.sh builds the tests and benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" --target pulmo --target pulmo-db
exec "${PULMO_BUILD_DIR:-$root/build}/src/app/pulmo" "$@"
