#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (ctest; labels per area),
# then each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
# A short run of every fuzz target (clang, sanitizers); scripts/fuzz.sh 600 is the long one.
./scripts/fuzz.sh "${TALVO_FUZZ_SECONDS:-15}"
