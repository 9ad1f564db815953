#!/usr/bin/env bash
# Configures and builds pulmo into build/ (Ninja, ccache). `--target NAME` (repeatable) builds only those
# targets and what they need; without one, everything is built (the program, the tests and the
# benchmarks). Other arguments go to the CMake configure step. PULMO_JOBS limits the parallel compiler
# jobs (default: one per core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${PULMO_BUILD_DIR:-$root/build}"
jobs="${PULMO_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "build.sh: PULMO_JOBS must be a whole number of jobs, 1 or more (it is \"$jobs\")" >&2
    exit 2
fi
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
targets=()
configure=()
while [ $# -gt 0 ]; do
    case "$1" in
    --target)
        targets+=(--target "$2")
        shift 2
        ;;
    *)
        configure+=("$1")
        shift
        ;;
    esac
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULMO_WERROR=$werror \
    ${configure[@]+"${configure[@]}"} >/dev/null
cmake --build "$build" --parallel "$jobs" ${targets[@]+"${targets[@]}"}
