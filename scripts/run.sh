#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite's host program on the
# embedded demo database (created on first use).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$BUILD_DIR/bin/talvo-host" "$@"
fi
exec "$BUILD_DIR/bin/talvo-host" "$@"
