#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# running apt-get only when one of them is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 libpq-dev postgresql libjpeg62-turbo-dev libfreexl-dev libxlsxwriter-dev libminizip-dev libsodium-dev
  libgtest-dev libbenchmark-dev
  fonts-arphic-uming fonts-wqy-microhei
  poppler-utils
)
# Scripts that need more (the fuzzers: clang) name it: scripts/deps.sh clang ...
# DEPS_APT_FLAGS adds flags to apt-get install (test.sh: --no-install-recommends).
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y ${DEPS_APT_FLAGS:-} "${missing[@]}"
fi
