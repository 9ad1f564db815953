#!/usr/bin/env bash
# Builds pulmo and its benchmarks, generates the three hospitals they measure once into a cache folder
# (kept while the generator and schema stay the same), runs the benchmarks and prints the ratio table.
#   S  2,000 patients and 10,000 requests
#   LP 200,000 patients and 10,000 requests
#   L  200,000 patients and 1,000,000 requests
# PULMO_BENCH_CACHE names the cache folder (default ~/.cache/pulmo-bench). Arguments go to the benchmark
# program (for instance --benchmark_filter=report/ to run only the reports).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${PULMO_BUILD_DIR:-$root/build}"
cache="${PULMO_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pulmo-bench}"
mkdir -p "$cache"

# What the generated files depend on: a change to the generator, the demo data or the schema makes them anew.
stamp="$(cd "$root" && cat src/hospitaldb/generator*.cpp src/hospitaldb/generator*.h src/hospitaldb/demodata*.cpp \
    src/hospitaldb/schema/* | sha1sum | cut -d' ' -f1)"

generate() {
    local name="$1" patients="$2" requests="$3"
    local folder="$cache/$name"
    if [ -f "$folder/hospital.db" ] && [ "$(cat "$folder/stamp" 2>/dev/null)" = "$stamp" ]; then
        return
    fi
    echo "bench: generating $name ($patients patients, $requests requests)"
    rm -rf "$folder"
    mkdir -p "$folder"
    "$build/src/hospitaldb/pulmo-db" generate --patients "$patients" --requests "$requests" "$folder" >/dev/null
    echo "$stamp" >"$folder/stamp"
}

generate S 2000 10000
generate LP 200000 10000
generate L 200000 1000000

export PULMO_BENCH_S="$cache/S" PULMO_BENCH_LP="$cache/LP" PULMO_BENCH_L="$cache/L"
export QT_QPA_PLATFORM=offscreen
"$build/bench/pulmo_bench" --table="$build/bench/performance-table.md" "$@"
echo "bench: the table is also in $build/bench/performance-table.md"
