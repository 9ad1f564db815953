#!/usr/bin/env bash
# Installs the built program into a scratch prefix (`cmake --install`) and starts the installed program, not
# the one in build/, under a virtual display until its log-in window is up; CI runs it after the tests. Checks
# on the way that the installed programs find their libraries and hold no path of the source or build folder, that the
# installed database tool makes a demo hospital, and that the report files and the menu entry are installed.
# Builds the program and its database tool as scripts/run.sh does; installs xdotool, with which it finds the
# log-in window, as scripts/walks.sh does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PULMO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target pulmo --target pulmo-db >/dev/null
"$root/scripts/setup.sh" xvfb xauth xdotool
scratch="$(mktemp -d "${TMPDIR:-/tmp}/pulmo-install.XXXXXX")"
display_pid=""
program_pid=""
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "installcheck: $*" >&2
    exit 1
}

prefix="$scratch/usr"
# Stripped, as the package installs it (CPACK_STRIP_FILES): the debug sections name the build folder.
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for f in bin/pulmo bin/pulmo-db lib/pulmo/pulmo lib/pulmo/pulmo-db lib/pulmo/Reports/ChargeSlipNew.rpt \
    share/applications/pulmo.desktop share/icons/hicolor/scalable/apps/pulmo.svg share/man/man1/pulmo.1.gz \
    share/man/man1/pulmo-db.1.gz; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
done
for program in "$prefix"/lib/pulmo/pulmo "$prefix"/lib/pulmo/pulmo-db "$prefix"/lib/pulmo/lib/*.so*; do
    [ -e "$program" ] || continue
    ! ldd "$program" | grep -q "not found" || fail "$program does not find its libraries: $(ldd "$program" | grep "not found")"
    ! readelf -d "$program" | grep -E "R(UN)?PATH" | grep -qF "$build" || fail "$program names the build folder"
    # No folder of this machine's source or build as a fallback, in 8-bit text or in Qt's UTF-16 literals.
    for text in "$root" "$build"; do
        ! { strings -a "$program"; strings -a -el "$program"; } | grep -qF "$text" ||
            fail "$program holds the folder $text: $({ strings -a "$program"; strings -a -el "$program"; } | grep -F "$text" | head -3)"
    done
done

data="$scratch/data"
"$prefix/bin/pulmo-db" create --demo "$data/pulmo" >/dev/null || fail "the installed pulmo-db could not make a demo hospital"

# A display no other X server holds, as scripts/walks.sh finds one.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 >/dev/null 2>&1 &
display_pid=$!
export DISPLAY=":$n"
for _ in $(seq 50); do
    ready=""
    xdotool getmouselocation >/dev/null 2>&1 && ready=yes && break
    sleep 0.2
done
[ -n "$ready" ] || fail "the virtual display did not start"
started=$(date +%s.%N)
XDG_DATA_HOME="$data" "$prefix/bin/pulmo" >"$scratch/pulmo.log" 2>&1 &
program_pid=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Log In$' >/dev/null; then
    cat "$scratch/pulmo.log" >&2
    fail "the installed program showed no log-in window within 60 s"
fi
up=$(date +%s.%N)
kill -0 "$program_pid" 2>/dev/null || fail "the installed program ended"
echo "installcheck: the installed program ($prefix/bin/pulmo) showed its log-in window $(awk -v a="$started" -v b="$up" 'BEGIN { printf "%.1f", b - a }') s after it started"
