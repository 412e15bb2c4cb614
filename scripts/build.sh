#!/usr/bin/env bash
# Configures and builds Larkpost into ./build (or $LARKPOST_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${LARKPOST_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir"
