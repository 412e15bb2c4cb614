#!/usr/bin/env bash
# Installs what building and testing Larkpost needs on Debian 12.
# Packages already present are left alone, so a second run is quick.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev
    libmuparser-dev
    fonts-ipafont-gothic
    qt6-translations-l10n
    dpkg-dev lintian appstream desktop-file-utils man-db
    libcsv-dev libqt6sql6-sqlite libsqlite3-dev
    # The shared orders store: Qt SQL's PostgreSQL driver, libpq for reading
    # connection strings and asking whether a password is needed, and the
    # server that the database tests start a throw-away cluster of
    # (pg_virtualenv comes with postgresql-common).
    libqt6sql6-psql libpq-dev postgresql postgresql-common
    # package-check.sh runs the installed window under a window manager on a
    # virtual display and closes it as a user does.
    xvfb xdotool openbox
)
if [ "${LARKPOST_WITH_FUZZ:-0}" = 1 ]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi
# What the scripts under bench/ use: Xvfb, X tools and the X stopwatch's
# library (libxcb-damage0-dev) for the start-up, GNU
# time for peak memory, and sqlite3, the anchor of the orders import.
if [ "${LARKPOST_WITH_BENCH:-0}" = 1 ]; then
    packages+=(xvfb xauth xdotool x11-utils time libxcb-damage0-dev sqlite3)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
