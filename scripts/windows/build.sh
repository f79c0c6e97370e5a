#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with MinGW-w64, from Debian's own
# packages and source packages only, and makes the installer zhipiao-setup.exe.
#
# Qt and the libraries are built once into the user's cache folder
# (${XDG_CACHE_HOME:-~/.cache}/zhipiao-windows); a second run only rebuilds
# the program, its tests and the installer (in build-windows/).
#
#   scripts/windows/build.sh            everything
#   scripts/windows/build.sh qt         only Qt (the long step, ~20 min on 2 cores)
#   scripts/windows/build.sh libs       Qt and the libraries
#
# ZP_WIN_JOBS sets the parallel jobs (default: the cores); ZP_WIN_NICE a nice level for the long builds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zhipiao-windows"
export ZP_WIN_PREFIX="$cache/prefix"       # the cross-built libraries
qt_prefix="$cache/qt"                      # the cross-built Qt
src="$cache/src"                           # Debian source packages
jobs="${ZP_WIN_JOBS:-$(nproc)}"
nice_cmd=(nice -n "${ZP_WIN_NICE:-0}")
toolchain="$here/toolchain-mingw64.cmake"
host=x86_64-w64-mingw32
stage="${1:-all}"
mkdir -p "$cache" "$ZP_WIN_PREFIX" "$src"

log() { printf '\n== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo

# --- toolchain ---------------------------------------------------------------
log "toolchain"
"$root/scripts/deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  libz-mingw-w64-dev nsis dpkg-dev autoconf automake libtool tclsh
# The posix flavour everywhere, also for configure scripts that call the plain names.
for tool in gcc g++; do
  if [ "$(readlink -f /usr/bin/$host-$tool)" != "/usr/bin/$host-$tool-posix" ]; then
    $SUDO update-alternatives --set $host-$tool /usr/bin/$host-$tool-posix
  fi
done

# Debian source packages: a deb-src entry of our own beside the system's sources.
fetch_source() { # package -> prints the unpacked folder
  local pkg="$1"
  local dir
  dir="$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)"
  if [ -z "$dir" ]; then
    if ! apt-get source --print-uris "$pkg" >/dev/null 2>&1; then
      local list=/etc/apt/sources.list.d/zhipiao-windows-src.sources
      if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$list" >/dev/null
      else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee "${list%.sources}.list" >/dev/null
      fi
      $SUDO apt-get update >&2
    fi
    mkdir -p "$src/$pkg"
    (cd "$src/$pkg" && apt-get source "$pkg" >&2)
    dir="$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)"
  fi
  echo "$dir"
}

# --- Qt ----------------------------------------------------------------------
build_qt() {
  if [ -f "$qt_prefix/.done" ]; then log "Qt: cached in $qt_prefix"; return; fi
  local host_qt
  host_qt="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
  log "Qt $host_qt from Debian's qt6-base source (the host's moc, rcc and uic serve the cross build)"
  local qtsrc build="$cache/qt-build"
  qtsrc="$(fetch_source qt6-base)"
  rm -rf "$build"
  # Only what the program uses: Core, Gui, Widgets, PrintSupport, the windows and offscreen platforms.
  cmake -G Ninja -S "$qtsrc" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF
  "${nice_cmd[@]}" cmake --build "$build" -j"$jobs"
  cmake --install "$build" >/dev/null
  rm -rf "$build"
  touch "$qt_prefix/.done"
}

build_qt
[ "$stage" = qt ] && exit 0
