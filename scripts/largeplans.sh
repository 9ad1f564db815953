#!/usr/bin/env bash
# Runs the README's check of a large hospital exactly as the README writes it (its ```sh large-hospital
# block): a hospital of 200,000 patients and 1,000,000 requests made by pulmo-db generate, and the
# query-plan test on it. Builds the two programs first (into build/, where the block names them; PULMO_JOBS
# limits the build). The block makes its hospital in a temporary folder, here one of this script's own,
# removed afterwards. CI runs it after scripts/test.sh, so that the README's check cannot fail unseen.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
PULMO_BUILD_DIR="$root/build" "$root/scripts/build.sh" --target pulmo-db --target test_queryplans
block="$(awk '/^[ \t]*```sh[ \t]+large-hospital[ \t]*$/ { on = 1; next } on && /^[ \t]*```[ \t]*$/ { exit } on { print }' \
    "$root/README.md")"
if [ -z "$block" ]; then
    echo "largeplans.sh: README.md has no \`\`\`sh large-hospital block" >&2
    exit 2
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$root"
echo "largeplans: running the README's large-hospital block:"
echo "$block"
start=$SECONDS
TMPDIR="$scratch" bash -euo pipefail -c "$block"
echo "largeplans: passed in $((SECONDS - start)) s"
