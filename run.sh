#!/usr/bin/env bash
# Installs what is missing, builds the program optimised and starts it from its
# application folder build/app.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZP_TESTS=OFF
cmake --build build
exec build/app/zhipiao "$@"
