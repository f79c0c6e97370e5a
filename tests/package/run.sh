#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB), checks what it holds, installs it
# with apt-get, starts the installed program offscreen with a fresh HOME and
# checks that it laid out its application folder and made its database in the
# user's data folder, not beside the executable. The package is removed again
# (only when this script installed it). Skipped where dpkg is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v dpkg >/dev/null; then
  echo "package: skipped, no dpkg here"
  exit 0
fi
# dpkg-shlibdeps (dpkg-dev) names the libraries the package depends on.
scripts/deps.sh dpkg-dev
build=${ZP_PACKAGE_BUILD:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZP_TESTS=OFF -DZP_SANITIZE=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/zhipiao_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/zhipiao_*.deb)
echo "package: $deb"

failures=0
passed=0
check() { # what, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; passed=$((passed + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

contents=$(dpkg --contents "$deb")
for f in ./usr/bin/zhipiao ./usr/share/applications/zhipiao.desktop \
         ./usr/share/icons/hicolor/scalable/apps/zhipiao.svg ./usr/share/zhipiao/danju/danju.list \
         ./usr/share/zhipiao/data/zpdata.sql ./usr/share/zhipiao/set/year.list; do
  check "package holds $f" grep -q " $f\$" <<<"$contents"
done
depends=$(dpkg-deb --field "$deb" Depends)
check "package depends on Qt widgets" grep -q libqt6widgets6 <<<"$depends"
extracted=$(mktemp -d)
dpkg-deb -x "$deb" "$extracted"
check "desktop entry has the Chinese name" grep -q '^Name\[zh_CN\]=启衡支票打印软件$' "$extracted/usr/share/applications/zhipiao.desktop"
if command -v desktop-file-validate >/dev/null; then
  check "desktop entry is valid" desktop-file-validate "$extracted/usr/share/applications/zhipiao.desktop"
fi
rm -rf "$extracted"

installed_before=no
dpkg-query -W -f='${Status}' zhipiao 2>/dev/null | grep -q 'install ok installed' && installed_before=yes
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
home=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$home"
  if [ "$installed_before" = no ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y zhipiao >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "$deb" >/dev/null
check "installed program is on the path" test -x /usr/bin/zhipiao

# The program waits at its login window; it has made its database by then.
env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run" \
  /usr/bin/zhipiao >"$home/out.log" 2>&1 &
pid=$!
data="$home/.local/share/zhipiao"
for _ in $(seq 1 300); do
  [ -s "$data/data/zpdata.db" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
check "database made in the user's data folder" test -s "$data/data/zpdata.db"
check "shipped templates laid out there" test -s "$data/danju/danju.list"
check "program still running (at its login)" kill -0 "$pid"
check "nothing written beside the executable" test ! -e /usr/bin/data
check "nothing written into the shipped folder" test ! -e /usr/share/zhipiao/data/zpdata.db
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$home/out.log"
fi
echo "package: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
