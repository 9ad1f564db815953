#!/usr/bin/env bash
# The README's evening copy, run as cron runs a crontab line: the five fields of the time cut off, the rest
# cut at its first % that is not written \% (cron sends what follows to the command's input, and \% becomes %),
# and given to /bin/sh -c with cron's own few variables (HOME, LOGNAME, SHELL and PATH=/usr/bin:/bin).
# Two things differ from a workstation, and only these: the copies' folder, /srv/backup/pulmo in the README
# (each hospital writes its own), is a scratch folder, and the tool this build made stands first in PATH as
# the package's /usr/bin/pulmo-db would.
# usage: readme_cronline.sh README.md path/to/pulmo-db
set -euo pipefail
readme=$1
tool=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

line=$(awk '/^```crontab/{inside=1; next} /^```/{inside=0} inside && /^[0-9*]/' "$readme")
if [ "$(printf '%s\n' "$line" | grep -c .)" != 1 ]; then
    echo "the README has not one crontab line in its crontab block: [$line]" >&2
    exit 1
fi
command=$(printf '%s\n' "$line" | sed -E 's/^([^ ]+ +){5}//')
# cron's %: the command ends at the first one not escaped.
command=$(printf '%s' "$command" | perl -pe 's/(?<!\\)%.*//s; s/\\%/%/g')
case "$command" in
    *" /srv/backup/pulmo"*) ;;
    *) echo "the crontab line names no /srv/backup/pulmo: [$line]" >&2; exit 1 ;;
esac

mkdir -p "$scratch/bin" "$scratch/home" "$scratch/copies"
ln -s "$(readlink -f "$tool")" "$scratch/bin/pulmo-db"
run_as_cron() {
    env -i HOME="$scratch/home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH="$scratch/bin:/usr/bin:/bin" \
        /bin/sh -c "${command// \/srv\/backup\/pulmo/ $1}"
}

# A user's demo hospital, where the program keeps it with nothing configured.
"$tool" create --demo "$scratch/home/.local/share/pulmo" >/dev/null

# Twice: the line as cron runs it makes a checked copy each time.
for round in 1 2; do
    if ! run_as_cron "$scratch/copies"; then
        echo "the crontab line failed as cron runs it (round $round):" >&2
        cat "$scratch/home/"*.log >&2 2>/dev/null || true
        exit 1
    fi
    sleep 1
done
copies=$(find "$scratch/copies" -name 'hospital-*.db' -size +0 | wc -l)
if [ "$copies" != 2 ]; then
    echo "the crontab line made $copies copies in two runs, not 2" >&2
    ls -la "$scratch/copies" >&2
    exit 1
fi

# A folder that is not there: the line fails, so cron's mail and the log say so.
if run_as_cron "$scratch/missing" 2>/dev/null; then
    echo "the crontab line succeeded with no folder for its copies" >&2
    exit 1
fi
echo "the README's crontab line made 2 checked copies as cron runs it, and failed without a folder"
