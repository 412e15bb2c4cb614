#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# CI's build fails on any compiler warning.
options=()
[ "${CI:-}" = true ] && options+=(-DLARKPOST_WERROR=ON)
bash scripts/build.sh "${options[@]}"
ctest --test-dir "${LARKPOST_BUILD_DIR:-build}" --output-on-failure -j2
