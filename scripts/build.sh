#!/usr/bin/env bash
# Configures and builds pulmo into build/ (Ninja, ccache). Extra arguments go to the CMake configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${PULMO_BUILD_DIR:-$root/build}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULMO_WERROR=$werror "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
