#!/usr/bin/env bash
# Runs the Windows build (scripts/windows/build.sh) under Wine: the iconv shim's
# own test, the cross-built test programs (offscreen, on the Windows builds of
# SQLite and libpq; the PDFs they print read back and their PostgreSQL server
# run by the host's poppler and PostgreSQL), one bill printed to PDF by the
# Windows build and read back with pdftotext, and the installer run silently
# with the installed program started once.
#
#   scripts/windows/test.sh                  everything
#   scripts/windows/test.sh suite [args]     only the test programs (args go to each, e.g. --gtest_filter=...)
#   scripts/windows/test.sh print|install    only that step
#   scripts/windows/test.sh server [args]    the test programs with the server's tests too (not yet
#                                            part of "all": see README, Windows)
#
# ZP_WIN_TESTS names the test programs to run (default: every test_*.exe built).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zhipiao-windows"
build="$root/build-windows"
prefix="$cache/prefix"
qt="$cache/qt"
host=x86_64-w64-mingw32
step="${1:-all}"
[ $# -gt 0 ] && shift

# The tests read printed PDFs back with poppler's tools and run a PostgreSQL
# server of their own: the host's, which Wine starts as the Unix programs
# they are.
"$root/scripts/deps.sh" wine64 poppler-utils postgresql fonts-arphic-uming fonts-wqy-microhei || exit 1
[ -f "$build/app/zhipiao.exe" ] || { echo "no Windows build in $build: run scripts/windows/build.sh first" >&2; exit 1; }

# A Wine of our own, made fresh by the first run; nothing in it is the user's.
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
# The desk of a Chinese office: Wine takes the Windows locale, and with it the
# ANSI code page 936, from the Unix one. The C libraries that open files by
# narrow name (FreeXL, libxlsxwriter, minizip) reach Chinese names through it.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  "$root/scripts/deps.sh" locales || exit 1
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  $SUDO locale-gen zh_CN.UTF-8 >/dev/null
fi
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the Wine prefix"
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi
winpath() { winepath -w "$1" 2>/dev/null; }
# The DLLs of the cross-built libraries, Qt and the compiler's run time, for
# programs run from the build folder.
runtime="$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")"
WINEPATH="$(winpath "$prefix/bin");$(winpath "$qt/bin");$(winpath "$runtime");$(winpath /usr/$host/lib)"
export WINEPATH
# Wine passes no QT_* variable on to a program, so they are set inside it
# (cmd's set). The offscreen platform reads fonts from a folder only: the
# Chinese faces the Debian package depends on.
fonts="$build/wine-fonts"
mkdir -p "$fonts"
cp -u /usr/share/fonts/truetype/arphic/uming.ttc /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/"
# Qt's own texts in Chinese beside the test programs, as the installer puts them beside the program.
mkdir -p "$build/translations"
cp -u /usr/share/qt6/translations/qtbase_zh_CN.qm "$build/translations/"
# ZP_WIN_SERVER=1 (test.sh server) lets the test programs run the server's
# tests on a PostgreSQL server of the host's.
run_offscreen() { # program.exe args...
  local exe="$1"; shift
  wine cmd /c "set QT_QPA_PLATFORM=offscreen&& set QT_QPA_FONTDIR=$(winpath "$fonts")&& set ZP_WIN_SERVER=${ZP_WIN_SERVER:-}&& $(winpath "$exe") $*"
}

failures=()

iconv_test() {
  echo "== the iconv shim"
  $host-gcc-posix -O2 -Wall -Wextra "$here/iconv/iconv.c" "$here/iconv/iconv_test.c" -o "$build/iconv_test.exe" &&
    wine "$build/iconv_test.exe" || failures+=("iconv shim")
}

# A test program stops its PostgreSQL server when it ends; one that crashed
# or was stopped leaves it running (under Wine no watchman knows the program's
# Unix process), and it is stopped here.
stop_left_servers() {
  local data
  for data in /tmp/zp-pg-wine-*/data; do
    [ -f "$data/postmaster.pid" ] || continue
    local owner; owner="$(stat -c %U "$data")"
    local pg_ctl; pg_ctl="$(ls -d /usr/lib/postgresql/*/bin/pg_ctl | tail -1)"
    if [ "$owner" = "$(id -un)" ]; then "$pg_ctl" -D "$data" -m immediate -w stop; else runuser -u "$owner" -- "$pg_ctl" -D "$data" -m immediate -w stop; fi >/dev/null 2>&1
    rm -rf "$(dirname "$data")"
  done
}

suite() {
  local programs=()
  if [ -n "${ZP_WIN_TESTS:-}" ]; then
    for t in $ZP_WIN_TESTS; do programs+=("$build/$t.exe"); done
  else
    programs=("$build"/test_*.exe)
  fi
  local log="$build/wine-tests"
  mkdir -p "$log"
  for exe in "${programs[@]}"; do
    local name; name="$(basename "$exe" .exe)"
    local start=$SECONDS
    # The tests find the shipped files by the source folder's path, which Wine
    # reaches through its Z: drive.
    (cd "$build" && run_offscreen "$exe" --gtest_color=no "$@") >"$log/$name.log" 2>&1
    local rc=$?
    stop_left_servers
    local summary
    summary="$(grep -E '^\[  (PASSED|FAILED|SKIPPED) +\] [0-9]+ test' "$log/$name.log" | tr '\n' ' ')"
    printf '%-18s rc=%-3s %4ss  %s\n' "$name" "$rc" "$((SECONDS - start))" "$summary"
    [ $rc -eq 0 ] || failures+=("$name")
  done
  echo "(each program's output: $log/)"
}

print_check() {
  echo "== a bill printed to PDF by the Windows build"
  local pdf="$build/wine-bill.pdf"
  rm -f "$pdf"
  run_offscreen "$build/print_bill_pdf.exe" "$(winpath "$root/assets")" 新版支票 转账支票 "$(winpath "$pdf")" \
    收款人全称=甲乙丙商贸有限公司 金额大写=壹仟贰佰叁拾肆元伍角陆分 用途=货款 年大写=贰零贰陆
  local words
  words="$(pdftotext "$pdf" - 2>/dev/null)"
  local missing=()
  for v in 甲乙丙商贸有限公司 壹仟贰佰叁拾肆元伍角陆分 货款 贰零贰陆; do
    grep -qF "$v" <<<"$words" || missing+=("$v")
  done
  if [ -s "$pdf" ] && [ ${#missing[@]} -eq 0 ]; then
    echo "PDF $pdf: $(stat -c %s "$pdf") bytes, every value read back"
  else
    echo "PDF $pdf: values missing: ${missing[*]:-the file}"
    failures+=("printed PDF")
  fi
}

install_check() {
  echo "== the installer, silently"
  local setup="$build/zhipiao-setup.exe"
  [ -f "$setup" ] || { echo "no $setup"; failures+=("installer"); return; }
  echo "installer: $(stat -c %s "$setup") bytes"
  local target="C:\\zhipiao-test"
  wine "$setup" /S "/D=$target" || { failures+=("installer"); return; }
  wineserver -w
  local installed; installed="$(winepath -u "$target")"
  local exe="$installed/bin/zhipiao.exe"
  [ -f "$exe" ] && [ -f "$installed/share/zhipiao/danju/danju.list" ] ||
    { echo "installed files missing under $installed"; failures+=("installer"); return; }
  local menu; menu="$(find "$WINEPREFIX/drive_c" -name '启衡支票打印软件.lnk' 2>/dev/null | head -1)"
  [ -n "$menu" ] && echo "Start-menu entry: ${menu#"$WINEPREFIX/"}" || { echo "no Start-menu entry"; failures+=("Start menu"); }
  # Started once, on the Windows platform as an office would; it lays out its
  # files in the user's application-data folder, shows its window and is
  # ended after a few seconds (no one is there to close it).
  local appdata
  appdata="$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")/zhipiao"
  rm -rf "$appdata"
  (cd "$installed/bin" && timeout 40 wine "$exe") >"$build/wine-installed-run.log" 2>&1 &
  local pid=$! started=""
  for _ in $(seq 1 30); do
    sleep 1
    [ -f "$appdata/danju/danju.list" ] && { started=yes; break; }
  done
  sleep 3
  if [ -n "$started" ] && kill -0 $pid 2>/dev/null; then
    echo "the installed program started and laid out $appdata"
  else
    echo "the installed program did not start (see $build/wine-installed-run.log)"
    failures+=("installed program")
  fi
  kill $pid 2>/dev/null
  wineserver -k
  wait $pid 2>/dev/null
  wine "$installed/Uninstall.exe" /S >/dev/null 2>&1
  wineserver -w
}

case "$step" in
  all) iconv_test; suite "$@"; print_check; install_check ;;
  suite) suite "$@" ;;
  server) ZP_WIN_SERVER=1 suite "$@" ;;
  print) print_check ;;
  install) install_check ;;
  iconv) iconv_test ;;
  *) echo "usage: $0 [all|suite|server|print|install|iconv]" >&2; exit 2 ;;
esac
if [ ${#failures[@]} -gt 0 ]; then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all passed"
