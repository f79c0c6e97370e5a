#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with MinGW-w64, from Debian's own
# packages and source packages only, and makes the installer zhipiao-setup.exe.
#
# Qt and the libraries are built once into the user's cache folder
# (${XDG_CACHE_HOME:-~/.cache}/zhipiao-windows); a second run only rebuilds
# the program, its tests and the installer (in build-windows/).
#
#   scripts/windows/build.sh            everything
#   scripts/windows/build.sh qt         only Qt (the long step, ~20 min on 2 idle cores)
#   scripts/windows/build.sh libs       only the libraries
#   scripts/windows/build.sh program    only the program, its tests and the installer
#
# ZP_WIN_BUILD_TESTS=OFF leaves the test programs out.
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
case "$stage" in all|qt|libs|program) ;; *) echo "usage: $0 [all|qt|libs|program]" >&2; exit 2 ;; esac
mkdir -p "$cache" "$ZP_WIN_PREFIX" "$src"

log() { printf '\n== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo

# --- toolchain ---------------------------------------------------------------
log "toolchain"
"$root/scripts/deps.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  libz-mingw-w64-dev nsis dpkg-dev autoconf automake libtool tcl
# The posix flavour everywhere, also for configure scripts that call the plain names.
for tool in gcc g++; do
  if [ "$(readlink -f /usr/bin/$host-$tool)" != "/usr/bin/$host-$tool-posix" ]; then
    $SUDO update-alternatives --set $host-$tool /usr/bin/$host-$tool-posix
  fi
done

# Debian source packages: a deb-src entry of our own beside the system's sources.
fetch_source() { # package [version] -> prints the unpacked folder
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
    (cd "$src/$pkg" && apt-get source "$pkg${2:+=$2}" >&2)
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
  qtsrc="$(fetch_source qt6-base "$host_qt")"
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


# --- libraries ---------------------------------------------------------------
# Each into $ZP_WIN_PREFIX, with a pkg-config file where the program's CMake
# looks for one; a stamp per library keeps a second run from redoing it.
stamp() { echo "$ZP_WIN_PREFIX/.done-$1"; }
timed() { # name function
  if [ -f "$(stamp "$1")" ]; then log "$1: cached"; return; fi
  log "$1"
  local start=$SECONDS
  "$2"
  touch "$(stamp "$1")"
  echo "$1: $((SECONDS - start)) s" | tee -a "$cache/times.txt"
}
cross_env=(env CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
           STRIP=$host-strip RC=$host-windres WINDRES=$host-windres)
cmake_lib() { # source folder, extra cmake arguments...
  local dir="$1"; shift
  rm -rf "$dir/build-win"
  cmake -G Ninja -S "$dir" -B "$dir/build-win" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$ZP_WIN_PREFIX" "$@" >/dev/null
  "${nice_cmd[@]}" cmake --build "$dir/build-win" -j"$jobs" >/dev/null
  cmake --install "$dir/build-win" >/dev/null
}
write_pc() { # name, version, cflags, libs
  mkdir -p "$ZP_WIN_PREFIX/lib/pkgconfig"
  cat > "$ZP_WIN_PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$ZP_WIN_PREFIX
Name: $1
Description: $1 (cross-built for Windows)
Version: $2
Cflags: $3
Libs: $4
PC
}

lib_zlib() {
  # Debian's own MinGW build; its DLL goes beside the program.
  mkdir -p "$ZP_WIN_PREFIX/bin"
  cp /usr/x86_64-w64-mingw32/lib/zlib1.dll "$ZP_WIN_PREFIX/bin/"
}

lib_sqlite3() {
  local dir; dir="$(fetch_source sqlite3)"
  # The amalgamation is made on the host (tclsh), then compiled as one DLL,
  # with the options Debian's libsqlite3 has.
  (cd "$dir" && { [ -f sqlite3.c ] || { ./configure >/dev/null && make sqlite3.c >/dev/null; }; })
  mkdir -p "$ZP_WIN_PREFIX/bin" "$ZP_WIN_PREFIX/lib" "$ZP_WIN_PREFIX/include"
  "${nice_cmd[@]}" $host-gcc-posix -O2 -shared -o "$ZP_WIN_PREFIX/bin/libsqlite3-0.dll" "$dir/sqlite3.c" \
    -DSQLITE_API='__declspec(dllexport)' -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5 \
    -DSQLITE_ENABLE_RTREE -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_ENABLE_DBSTAT_VTAB \
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_MATH_FUNCTIONS -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
    -Wl,--out-implib,"$ZP_WIN_PREFIX/lib/libsqlite3.dll.a"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$ZP_WIN_PREFIX/include/"
  write_pc sqlite3 "$(cat "$dir/VERSION")" "-I\${prefix}/include" "-L\${prefix}/lib -lsqlite3"
}

lib_sodium() {
  local dir; dir="$(fetch_source libsodium)"
  (cd "$dir" && { [ -x configure ] || autoreconf -fi >/dev/null 2>&1; } &&
     "${cross_env[@]}" ./configure --host=$host --prefix="$ZP_WIN_PREFIX" --disable-static >/dev/null &&
     "${nice_cmd[@]}" make -j"$jobs" >/dev/null && make install >/dev/null && make distclean >/dev/null)
}

lib_jpeg() {
  local dir; dir="$(fetch_source libjpeg-turbo)"
  cmake_lib "$dir" -DWITH_SIMD=OFF -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF
}

lib_minizip() {
  # Debian's minizip: the four files the program uses, as one DLL over Debian's MinGW zlib.
  local dir; dir="$(fetch_source minizip)"
  mkdir -p "$ZP_WIN_PREFIX/bin" "$ZP_WIN_PREFIX/lib" "$ZP_WIN_PREFIX/include/minizip"
  "${nice_cmd[@]}" $host-gcc-posix -O2 -shared -o "$ZP_WIN_PREFIX/bin/libminizip-1.dll" \
    "$dir/ioapi.c" "$dir/iowin32.c" "$dir/zip.c" "$dir/unzip.c" "$dir/mztools.c" \
    -I/usr/x86_64-w64-mingw32/include -lz -Wl,--out-implib,"$ZP_WIN_PREFIX/lib/libminizip.dll.a"
  cp "$dir"/{ioapi,iowin32,zip,unzip,mztools,crypt}.h "$ZP_WIN_PREFIX/include/minizip/"
  # Its headers include zlib's; libxlsxwriter looks for them beside it.
  cp /usr/x86_64-w64-mingw32/include/{zlib,zconf}.h "$ZP_WIN_PREFIX/include/"
  write_pc minizip 1.1 "-I\${prefix}/include/minizip" "-L\${prefix}/lib -lminizip"
}

lib_xlsxwriter() {
  local dir; dir="$(fetch_source libxlsxwriter)"
  cmake_lib "$dir" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=ON \
    -DCMAKE_C_FLAGS="-I$ZP_WIN_PREFIX/include/minizip" -DCMAKE_SHARED_LINKER_FLAGS="-L$ZP_WIN_PREFIX/lib"
  [ -f "$ZP_WIN_PREFIX/lib/pkgconfig/xlsxwriter.pc" ] ||
    write_pc xlsxwriter 1.1.4 "-I\${prefix}/include" "-L\${prefix}/lib -lxlsxwriter"
}

lib_iconv_shim() {
  # Windows has no iconv; FreeXL only turns code pages and UTF-16LE into
  # UTF-8, which Windows' own MultiByteToWideChar does (scripts/windows/iconv).
  mkdir -p "$ZP_WIN_PREFIX/lib" "$ZP_WIN_PREFIX/include"
  $host-gcc-posix -O2 -Wall -c "$here/iconv/iconv.c" -I"$here/iconv" -o "$cache/iconv.o"
  # libcharset's locale_charset too, which FreeXL's configure asks for.
  rm -f "$ZP_WIN_PREFIX/lib/libiconv.a" "$ZP_WIN_PREFIX/lib/libcharset.a"
  $host-ar rcs "$ZP_WIN_PREFIX/lib/libiconv.a" "$cache/iconv.o"
  $host-ar rcs "$ZP_WIN_PREFIX/lib/libcharset.a" "$cache/iconv.o"
  cp "$here/iconv/iconv.h" "$here/iconv/localcharset.h" "$ZP_WIN_PREFIX/include/"
}

lib_freexl() {
  local dir; dir="$(fetch_source freexl)"
  (cd "$dir" && "${cross_env[@]}" CPPFLAGS="-I$ZP_WIN_PREFIX/include" LDFLAGS="-L$ZP_WIN_PREFIX/lib" \
     ./configure --host=$host --prefix="$ZP_WIN_PREFIX" --disable-static >/dev/null &&
     "${nice_cmd[@]}" make -j"$jobs" >/dev/null && make install >/dev/null && make distclean >/dev/null)
  # libtool makes no DLL over the static iconv, so FreeXL is linked into the
  # program, and the iconv with it.
  sed -i 's/-lfreexl -lm/-lfreexl -liconv -lm/' "$ZP_WIN_PREFIX/lib/pkgconfig/freexl.pc"
}

lib_pq() {
  # The client library only, without SSL (Debian has no MinGW OpenSSL).
  local dir; dir="$(fetch_source postgresql-15)"
  local build="$dir/build-win"
  rm -rf "$build"; mkdir -p "$build"
  (cd "$build" && "${cross_env[@]}" ../configure --host=$host --prefix="$ZP_WIN_PREFIX" \
     --without-readline --without-zlib --without-icu --without-openssl >/dev/null &&
   "${nice_cmd[@]}" make -j"$jobs" -C src/interfaces/libpq >/dev/null &&
   make -C src/interfaces/libpq install >/dev/null &&
   make -C src/include install >/dev/null)
  rm -rf "$build"
}

lib_gtest() {
  local dir; dir="$(fetch_source googletest)"
  cmake_lib "$dir" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF -DBUILD_SHARED_LIBS=OFF
}

build_libs() {
  timed zlib lib_zlib
  timed sqlite3 lib_sqlite3
  timed libsodium lib_sodium
  timed libjpeg-turbo lib_jpeg
  timed minizip lib_minizip
  timed libxlsxwriter lib_xlsxwriter
  timed iconv-shim lib_iconv_shim
  timed freexl lib_freexl
  timed libpq lib_pq
  timed googletest lib_gtest
}

# --- the program, its tests and the installer --------------------------------
build_program() {
  local build="$root/build-windows"
  log "the program in $build"
  local start=$SECONDS
  export PKG_CONFIG_LIBDIR="$ZP_WIN_PREFIX/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig"
  export PKG_CONFIG_PATH=""
  export ZP_WIN_QT="$qt_prefix"
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DZP_TESTS="${ZP_WIN_BUILD_TESTS:-ON}" \
    -DCMAKE_PREFIX_PATH="$qt_prefix;$ZP_WIN_PREFIX" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DZP_WINDOWS_DEPLOY="$ZP_WIN_PREFIX/bin;$qt_prefix"
  "${nice_cmd[@]}" cmake --build "$build" -j"$jobs" --target zhipiao appdir print_bill_pdf
  echo "program: $((SECONDS - start)) s" | tee -a "$cache/times.txt"
  log "the installer"
  start=$SECONDS
  (cd "$build" && cpack -G NSIS >/dev/null) || { cat "$build/_CPack_Packages/win64/NSIS/NSISOutput.log" >&2; return 1; }
  echo "installer: $((SECONDS - start)) s, $(stat -c %s "$build/zhipiao-setup.exe") bytes" | tee -a "$cache/times.txt"
  log "the tests"
  start=$SECONDS
  "${nice_cmd[@]}" cmake --build "$build" -j"$jobs"
  echo "tests: $((SECONDS - start)) s" | tee -a "$cache/times.txt"
}

case "$stage" in
  qt) build_qt ;;
  libs) build_libs ;;
  program) build_program ;;
  all) build_qt; build_libs; build_program ;;
  *) echo "usage: $0 [all|qt|libs|program]" >&2; exit 2 ;;
esac
