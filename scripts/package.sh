#!/usr/bin/env bash
# Builds the program and its database tool (as scripts/run.sh does) and makes the Debian package of them
# (CPack), build/package/pulmo_<version>_<architecture>.deb; prints its path. Installed with
# `apt-get install ./build/package/pulmo_*.deb` (as root), which installs what it depends on too.
# Where lintian is installed, the package is checked with it and an error of its fails the script;
# PULMO_LINTIAN=required (CI) fails it without lintian too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PULMO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target pulmo --target pulmo-db
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/pulmo_*.deb)
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >&2
elif [ "${PULMO_LINTIAN:-}" = required ]; then
    echo "package: lintian is not installed (scripts/setup.sh lintian)" >&2
    exit 1
fi
echo "$deb"
