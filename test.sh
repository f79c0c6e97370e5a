#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs them all offscreen.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
# LibreOffice Calc opens the exported workbooks in a test, as an office's
# spreadsheet program would (its core alone: some 35 s to install).
DEPS_APT_FLAGS=--no-install-recommends scripts/deps.sh libreoffice-calc-nogui
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZP_SANITIZE=ON -DZP_TESTS=ON
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
# Font and printing libraries keep caches for the whole run: leaks are not faults here.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
cd build-test && ctest --output-on-failure "$@"
