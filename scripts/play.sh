#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game. Arguments go to nuxa-star.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${NUXA_BUILD_DIR:-build}/nuxa-star" "$@"
