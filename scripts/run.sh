#!/usr/bin/env bash
# Sets up, builds and starts pulmo on its embedded demo database (or on PULMO_DATABASE when set).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "${PULMO_BUILD_DIR:-$root/build}/src/app/pulmo" "$@"
