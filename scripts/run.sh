#!/usr/bin/env bash
# Installs what is missing, builds, and starts Larkpost.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${LARKPOST_BUILD_DIR:-build}/app/larkpost" "$@"
