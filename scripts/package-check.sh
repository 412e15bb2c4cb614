#!/usr/bin/env bash
# Builds the Debian package from a build for the default prefix, checks it with
# lintian, installs it with apt-get, runs the installed programs (the window as
# root and as another user, under a window manager on a virtual display, closed
# as a user closes it), and removes the package again, checking that no run
# added a file beside the program and that nothing is left behind. For a fresh
# Debian 12 machine after scripts/install-deps.sh, as root or as a user who may
# use sudo; CI runs it after the tests.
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
# The build keeps the default prefix (/usr/local): the package installs under
# /usr all the same, since the programs hold no install folder.
options=(-G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=None -UCMAKE_INSTALL_PREFIX
    -DLARKPOST_BUILD_TESTS=OFF -DLARKPOST_BUILD_BENCH=OFF -DLARKPOST_BUILD_FUZZ=OFF)
cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j2

# A build that compiled in an absolute install folder cannot make the package.
refused="$(mktemp -d)"
cmake -S . -B "$refused" "${options[@]}" -DCMAKE_INSTALL_BINDIR=/opt/larkpost/bin >/dev/null
if (cd "$refused" && cpack -G DEB >"$refused/cpack.log" 2>&1); then
    echo "package-check: cpack made a package from a build with an absolute install folder" >&2
    exit 1
fi
grep -q "CMAKE_INSTALL_BINDIR=/opt/larkpost/bin" "$refused/cpack.log" || { cat "$refused/cpack.log" >&2; exit 1; }
rm -rf "$refused"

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
recommends="$(dpkg-deb -f "$deb" Recommends)"
for recommended in xdg-utils libqt6sql6-psql; do
    [[ ", $recommends, " == *", $recommended, "* ]] || fail "the package does not recommend $recommended"
done
apt_get install -y --no-install-recommends "./$deb"
files="$(dpkg -L larkpost)"
app_id="io.github.larkpost.Larkpost"

# The installed programs, run without a display.
version="$(dpkg-deb -f "$deb" Version)"
[ "$(/usr/bin/larkpost-render --version)" = "larkpost-render $version" ] || fail "larkpost-render --version"
without_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
[ "$("${without_display[@]}" /usr/bin/larkpost --version)" = "larkpost $version" ] || fail "larkpost --version"
status=0
"${without_display[@]}" /usr/bin/larkpost --bogus 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "larkpost --bogus without a display ended with exit code $status, not 2"
reply="$(printf '$cw01$様\n合計 $cw05$ 円 [2*3]\n' |
    LC_ALL=C.UTF-8 /usr/bin/larkpost-render --cw01 山田 --cw03 12000 --cw04 800 -)"
[ "$reply" = "$(printf '山田様\n合計 12,800 円 6')" ] || fail "render from the installed copy gave: $reply"
[ "$(/usr/bin/larkpost-orders --version)" = "larkpost-orders $version" ] || fail "larkpost-orders --version"
# The orders tool keeps the window's orders file in the home folder it is given.
orders_home="$(mktemp -d)"
printf '注文番号,落札者名,落札価格,発送料金\nA-1,山田,12000,800\n' >"$orders_home/sales.csv"
HOME="$orders_home" LC_ALL=C.UTF-8 /usr/bin/larkpost-orders import "$orders_home/sales.csv" >/dev/null ||
    fail "larkpost-orders import from the installed copy failed"
listed="$(HOME="$orders_home" LC_ALL=C.UTF-8 /usr/bin/larkpost-orders list | tail -n 1)"
[ "$listed" = "$(printf 'A-1\t\t\t山田\t\t12,800')" ] || fail "larkpost-orders list from the installed copy gave: $listed"
test -f "$orders_home/.local/share/Larkpost/orders.sqlite" || fail "larkpost-orders kept no orders file at home"
rm -rf "$orders_home"

# The installed window under a window manager, run as root and as another user
# and closed as a user closes it: each keeps its settings in its own home
# folder, and none adds a file beside the program.
work="$(mktemp -d)"
chmod 755 "$work"
display_number=90
while [ -e "/tmp/.X11-unix/X$display_number" ]; do display_number=$((display_number + 1)); done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
stop_display() {
    kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true
    $sudo rm -rf "$work"
}
trap stop_display EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
HOME="$work" openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1

programs_beside() { ls /usr/bin | grep -i larkpost | tr '\n' ' '; }
expected_beside="$(programs_beside)"

# run_window USER HOME [FILE]: starts the installed window as USER with HOME,
# waits for it, closes it with Alt+F4 and expects it to end by itself.
run_window() {
    local user="$1" home="$2"
    shift 2
    local as=()
    if [ "$user" = root ]; then
        [ -n "$sudo" ] && as=(sudo)
    elif [ "$(id -u)" -eq 0 ]; then
        as=(runuser -u "$user" --)
    else
        as=(sudo -u "$user")
    fi
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    [ "$user" = root ] || $sudo chown -R "$user" "$home"
    "${as[@]}" env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u QT_QPA_PLATFORM HOME="$home" \
        XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$DISPLAY" /usr/bin/larkpost "$@" >"$home/out.log" 2>&1 &
    local pid=$! window=""
    window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Larkpost$' | head -n 1)" || true
    [ -n "$window" ] || { cat "$home/out.log" >&2; kill "$pid"; fail "the window of $user did not show"; }
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        cat "$home/out.log" >&2
        $sudo kill "$pid" 2>/dev/null || true
        fail "the window of $user stayed open after closing (an error box?)"
    fi
    local status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || { cat "$home/out.log" >&2; fail "the window of $user ended with exit code $status"; }
    [ -f "$home/.config/Larkpost/larkpost.ini" ] || fail "the window of $user kept no settings in its home folder"
    [ "$(programs_beside)" = "$expected_beside" ] || fail "the window of $user added beside the program: $(programs_beside)"
}

template="$work/reply.txt"
printf '$cw01$様\n' >"$template"
chmod 644 "$template"
run_window root "$work/root" "$template"
grep -q "^LastOpen=$template" "$work/root/.config/Larkpost/larkpost.ini" \
    || fail "the window did not open the template named on the command line"
run_window nobody "$work/user"
# A settings file that an older Larkpost left beside the program, run by root:
# another user neither reads nor writes it, and purging removes it.
printf '[SetText]\r\ncw01=left by root\r\n' | $sudo tee /usr/bin/larkpost.ini >/dev/null
expected_beside="$(programs_beside)"
run_window nobody "$work/user2"
grep -q "left by root" "$work/user2/.config/Larkpost/larkpost.ini" && fail "another user read root's settings file"

# The installed files where the desktop and man look for them.
test -f /usr/share/larkpost/larkpost.html || fail "help file missing"
test -f "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "scalable icon missing"
test -f "/usr/share/icons/hicolor/48x48/apps/$app_id.png" || fail "icon named after the program's id missing"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
# (Slim container images tell dpkg to leave the manual pages out.)
if command -v man >/dev/null && ! grep -rqs 'path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/; then
    [ "$(man -w larkpost-render)" = /usr/share/man/man1/larkpost-render.1.gz ] || fail "man larkpost-render"
    [ "$(man -w larkpost-orders)" = /usr/share/man/man1/larkpost-orders.1.gz ] || fail "man larkpost-orders"
    [ "$(man -L ja -w larkpost-orders)" = /usr/share/man/ja/man1/larkpost-orders.1.gz ] || fail "man -L ja larkpost-orders"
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
[ -z "$(programs_beside)" ] || fail "left beside the program: $(programs_beside)"
echo "package-check: $deb built, installed, used and removed"
