#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt-get,
# runs the installed programs, and removes the package again, checking that it
# leaves nothing behind. For a fresh Debian 12 machine after
# scripts/install-deps.sh, as root or as a user who may use sudo; CI runs it
# after the tests.
#
#   bash scripts/package-check.sh            build, check, install, use, remove
#   bash scripts/package-check.sh --build    only build the package (and lintian)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${LARKPOST_PACKAGE_BUILD_DIR:-build-package}"
only_build=0
[ "${1:-}" = --build ] && only_build=1
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# A build with Debian's flags (hardening included), without tests and benchmarks.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DLARKPOST_BUILD_TESTS=OFF -DLARKPOST_BUILD_BENCH=OFF -DLARKPOST_BUILD_FUZZ=OFF
cmake --build "$build" -j2
rm -f "$build"/larkpost_*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/larkpost_*.deb)"
echo "== $deb"
dpkg-deb --info "$deb"

# Errors fail the check; warnings are printed and stay (README lists why).
lintian --allow-root --fail-on error "$deb"
[ "$only_build" = 1 ] && exit 0

apt_get() {
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}
fail() { echo "package-check: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' larkpost 2>/dev/null | grep -q "install ok installed"; then
    fail "larkpost is already installed; remove it first"
fi
apt_get install -y "./$deb"
files="$(dpkg -L larkpost)"
app_id="io.github.larkpost.Larkpost"

# The installed programs, run without a display.
version="$(dpkg-deb -f "$deb" Version)"
[ "$(/usr/bin/larkpost-render --version)" = "larkpost-render $version" ] || fail "larkpost-render --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/larkpost --version)" = "larkpost $version" ] \
    || fail "larkpost --version"
reply="$(printf '$cw01$様\n合計 $cw05$ 円 [2*3]\n' |
    LC_ALL=C.UTF-8 /usr/bin/larkpost-render --cw01 山田 --cw03 12000 --cw04 800 -)"
[ "$reply" = "$(printf '山田様\n合計 12,800 円 6')" ] || fail "render from the installed copy gave: $reply"

# The installed window starts (platform plugin, font, a template named on the
# command line) and keeps running until it is stopped.
template="$(mktemp)"
printf '$cw01$様\n' >"$template"
status=0
HOME="$(mktemp -d)" QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/larkpost "$template" || status=$?
[ "$status" = 124 ] || fail "the installed window ended with exit code $status"
rm -f "$template"

# The installed files where the desktop and man look for them.
test -f /usr/share/larkpost/larkpost.html || fail "help file missing"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
# (Slim container images tell dpkg to leave the manual pages out.)
if command -v man >/dev/null && ! grep -rqs 'path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/; then
    [ "$(man -w larkpost-render)" = /usr/share/man/man1/larkpost-render.1.gz ] || fail "man larkpost-render"
    [ "$(man -L ja -w larkpost)" = /usr/share/man/ja/man1/larkpost.1.gz ] || fail "man -L ja larkpost"
fi

apt_get remove -y --purge larkpost
if dpkg-query -W -f='${Status}' larkpost 2>/dev/null | grep -q "installed"; then
    fail "larkpost is still installed"
fi
left=()
while IFS= read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done <<<"$files"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "package-check: $deb built, installed, used and removed"
