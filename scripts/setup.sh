#!/usr/bin/env bash
# Installs every Debian package that building, running and testing pulmo needs (given package names, those
# instead: scripts/walks.sh names the tools it drives). Idempotent and quiet when everything is already there.
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
    build-essential cmake ninja-build ccache mold pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    postgresql-15 libpq-dev
    libsqlite3-dev sqlite3 libxlsxwriter-dev libsodium-dev libbenchmark-dev
    xvfb xauth poppler-utils unzip fonts-dejavu-core libxcb1-dev
    # A window manager for the tests that show their windows framed on a virtual display, as on a desktop.
    openbox
    # The fonts the reports fall back to for the scripts a hospital's masters may hold (Latin, Greek,
    # Cyrillic, Arabic, Hebrew, the Indic scripts, Sinhala, Thai, Khmer; Chinese, Japanese, Korean; emoji).
    fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    # The tests' own print queue (scripts/testcups.sh): a CUPS server and the generic PDF printer's driver.
    cups-daemon cups-client cups-filters
    # The tests run the money and pricing checks under a comma-decimal workstation locale too; they compile
    # it from these definitions into the build folder (cmake/comma_locale.cmake).
    locales
    # scripts/fastclock.sh runs the log-in's tries under a fast workstation clock.
    faketime
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    # As root apt-get runs as it is; another user needs sudo (which a Debian installed with a root password
    # lacks): without it, say what to install and stop.
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: these Debian packages are missing: ${missing[*]}" >&2
            echo "setup: install them as root (su -c 'apt-get install ${missing[*]}'), or run this as root or as a user who may use sudo" >&2
            exit 1
        fi
        sudo_cmd=(sudo)
    fi
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    ${sudo_cmd[@]+"${sudo_cmd[@]}"} apt-get update -qq
    ${sudo_cmd[@]+"${sudo_cmd[@]}"} apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
