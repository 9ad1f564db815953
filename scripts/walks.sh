#!/usr/bin/env bash
# Follows the README's keyboard walks (its ```keys blocks) on the real program under a virtual display:
# for each hour given (default 01 and 15) a fresh demo database is made with the clock pinned to that hour
# of today (faketime), and every walk starts the program, logs in with the README's log-in keys and types
# its keys with xdotool, as a user would. At each snap:<name> the window that has the keyboard is saved
# as <pictures>/<name>.png. Afterwards the rows each walk stored are printed from the database.
#
#   scripts/walks.sh [--pictures DIR] [--walk NAME] [HOUR ...]
#
# PULMO_PROGRAM=/usr/bin/pulmo walks an installed program instead of the one it builds.
# Needs Xvfb, a window manager (openbox: it hands the keyboard to the window that opens, as a desktop
# does), a compositor (xcompmgr: it blends the announcer characters, translucent windows, over the others,
# as a desktop does), xdotool, faketime, ImageMagick's import and sqlite3, and installs what is missing of
# them; builds only the program (configuring build/ as scripts/run.sh does when it is not yet).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PULMO_BUILD_DIR:-$root/build}"
pictures=""
only=""
hours=()
while [ $# -gt 0 ]; do
    case "$1" in
    --pictures) pictures="$2"; shift 2 ;;
    --walk) only="$2"; shift 2 ;;
    *) hours+=("$1"); shift ;;
    esac
done
[ ${#hours[@]} -gt 0 ] || hours=(01 15)
# The Debian packages of those tools, installed as the build's are.
"$root/scripts/setup.sh" xvfb openbox xcompmgr xdotool x11-utils faketime imagemagick sqlite3
for tool in Xvfb openbox xcompmgr xdotool xwininfo faketime import sqlite3; do
    command -v "$tool" >/dev/null || { echo "walks.sh: $tool is missing" >&2; exit 2; }
done
# The program, built (and its build folder configured, on a fresh clone) as scripts/run.sh builds it.
program="${PULMO_PROGRAM:-}"
if [ -z "$program" ]; then
    "$root/scripts/build.sh" --target pulmo >/dev/null
    program="$build/src/app/pulmo"
fi
[ -z "$pictures" ] || mkdir -p "$pictures"

# The walks of the README: "name<TAB>keys" per walk, comments dropped.
walks() {
    awk '
        /^[ \t]*```keys[ \t]+[^ \t]+[ \t]*$/ { name = $2; keys = ""; next }
        name != "" && /^[ \t]*```[ \t]*$/ { print name "\t" keys; name = ""; next }
        name != "" { line = $0; sub(/[ \t]#.*$/, "", line); keys = keys " " line }
    ' "$root/README.md" | sed 's/^\([^\t]*\)\t */\1\t/'
}

# A README key as xdotool names it: Enter -> Return, Alt+R -> alt+r, Shift+Tab -> shift+Tab.
xkey() {
    local k="$1" mods=""
    while [[ "$k" == *+* ]]; do
        case "${k%%+*}" in
        Ctrl) mods+="ctrl+" ;; Alt) mods+="alt+" ;; Shift) mods+="shift+" ;;
        esac
        k="${k#*+}"
    done
    case "$k" in
    Enter) k=Return ;; Esc) k=Escape ;; Space) k=space ;; Backspace) k=BackSpace ;;
    [A-Z]) k="${k,,}" ;;
    esac
    echo "$mods$k"
}

# The window manager's frame (a child of the root window) of the window that has the keyboard.
frame() {
    local w parent
    w="$(xdotool getactivewindow 2>/dev/null)" || return 1
    while parent="$(xwininfo -tree -id "$w" 2>/dev/null | awk '/Parent window id:/ { print $4 }')" &&
        [ -n "$parent" ] && [ "$((parent))" != "$(($1))" ]; do
        w="$parent"
    done
    [ -n "$parent" ] && echo "$w"
}

# Saves the window that has the keyboard, with its frame. The announcer characters are translucent
# windows that a compositor blends over the others (without one, a window read back with them over it shows
# them black). They belong to the main window: its picture is the part of the screen it covers, with them
# on it; any other window is read on its own, as the compositor holds it, without them.
snap() {
    local w root
    root="$(xwininfo -root | awk '/Window id:/ { print $4; exit }')"
    # A window that had the keyboard a moment ago may be gone (a balloon, a menu closing): ask again.
    for _ in 1 2 3 4 5; do
        w="$(frame "$root")" && break
        sleep 0.5
    done
    [ -n "$w" ] || { echo "walks: no window to picture for $1" >&2; return 1; }
    if [ "$(xdotool getactivewindow)" != "$main" ]; then
        import -window "$w" "$1"
        return
    fi
    local geometry
    geometry="$(xwininfo -id "$w" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { wd = $2 } /Height:/ { ht = $2 }
        END { if (x < 0) { wd += x; x = 0 } if (y < 0) { ht += y; y = 0 } print wd "x" ht "+" x "+" y }')"
    import -window root -crop "$geometry" +repage "$1"
}

# Types a walk's keys into whatever window has the keyboard.
play() {
    local keys="$1" token times
    while read -r token; do
        [ -n "$token" ] || continue
        case "$token" in
        \"*\")
            xdotool type --delay 60 "${token:1:${#token}-2}"
            sleep 0.3
            ;;
        snap:*)
            sleep 1
            [ -z "$pictures" ] || snap "$pictures/${token#snap:}.png"
            ;;
        *)
            times=1
            if [[ "$token" == *\** ]]; then times="${token##*\*}"; token="${token%\**}"; fi
            for ((i = 0; i < times; i++)); do
                xdotool key "$(xkey "$token")"
                case "$token" in Alt+* | Enter | Space) sleep 1.0 ;; *) sleep 0.3 ;; esac
            done
            ;;
        esac
    done < <(grep -oE '"[^"]*"|[^ ]+' <<<"$keys")
}

# The rows a walk stored, as the test reads them back.
stored() {
    local db="$1" name="$2"
    case "$name" in
    inpatient-request | outpatient-request)
        sqlite3 "$db" "SELECT IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, DoctorID, UserID FROM
            tbPulmoMaster WHERE RefNum LIKE 'C1257%' OR RefNum LIKE 'C1258%' ORDER BY RequestNum" 2>&1 || true ;;
    assessment)
        sqlite3 "$db" "SELECT refnum, PatientName, ItemID, Quantity, Amount, DoctorID FROM BILLING__tbCashAssessment
            WHERE refnum = 'PA3005'" 2>&1 || true ;;
    pharmacy-request)
        sqlite3 "$db" "SELECT IdNum, ItemID, Quantity, Amount, Dosage, Remarks, RequestBy FROM STATION__tbNurseLogBook
            WHERE IdNum = '250101' AND DepartmentID = 'PH'" 2>&1 || true ;;
    discharge-notice)
        sqlite3 "$db" "SELECT IdNum, PAClearedBy, PAClearRemarks, PAClearDate FROM STATION__tbNurseDischargeNotice
            WHERE IdNum = '250111'" 2>&1 || true ;;
    esac
}

# A display no other X server holds (two runs at once must not type into each other's windows).
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
display=":$n"
Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
sleep 1
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
xcompmgr >/dev/null 2>&1 &
compositor=$!
trap 'kill "$compositor" "$wm" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
login="$(walks | awk -F'\t' '$1 == "login" { print $2 }')"
today="$(date +%F)"
for hour in "${hours[@]}"; do
    data="$(mktemp -d)"
    echo "== demo database made at $today $hour:00 ($data)"
    while IFS=$'\t' read -r name keys; do
        [ "$name" != login ] || continue
        [ -z "$only" ] || [ "$name" = "$only" ] || continue
        echo "-- $name: $keys"
        XDG_DATA_HOME="$data" FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$today $hour:00:00" \
            "$program" >"$data/$name.log" 2>&1 &
        pulmo=$!
        xdotool search --sync --onlyvisible --name '^Log In$' >/dev/null
        sleep 1
        play "$login"
        sleep 3 # the log-in's password check and the main window's first poll
        main="$(xdotool getactivewindow)"
        play "$keys"
        sleep 1
        # faketime runs the program as its child: the program is ended, and faketime, left to end by
        # itself, removes its semaphore (killed with it, the semaphore stays, and a later faketime given the
        # same process number refuses to start).
        kill $(pgrep -P "$pulmo") 2>/dev/null || true
        wait "$pulmo" 2>/dev/null || true
        stored "$data/pulmo/hospital.db" "$name"
    done < <(walks)
    rm -rf "$data"
done
