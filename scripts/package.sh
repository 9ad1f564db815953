#!/usr/bin/env bash
# Builds the program and its database tool (as scripts/run.sh does) and makes the Debian package of them
# (CPack), build/package/pulmo_<version>_<architecture>.deb; prints its path. Installed with
# `apt-get install ./build/package/pulmo_*.deb` (as root), which installs what it depends on too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PULMO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target pulmo --target pulmo-db
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/package/pulmo_*.deb
