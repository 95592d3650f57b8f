#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need.
# Quiet when everything is already there; must run as root (or with sudo) otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins libgl-dev
  libsqlite3-dev libpq-dev postgresql postgresql-15-orafce
  libxlsxwriter-dev libminizip-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils xvfb xauth fonts-dejavu-core tzdata libxml2-utils
  dpkg-dev file lintian
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
