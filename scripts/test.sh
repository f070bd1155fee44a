#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. NUXA_SANITIZE=1 builds with ASan/UBSan
# into build-sanitize.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${NUXA_SANITIZE:-0}" = 1 ]; then
  export NUXA_BUILD_DIR=${NUXA_BUILD_DIR:-build-sanitize}
  scripts/build.sh -DNUXA_SANITIZE=ON -DNUXA_BUILD_BENCH=OFF
else
  scripts/build.sh
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
ctest --test-dir "${NUXA_BUILD_DIR:-build}" --output-on-failure --no-tests=error -j "$(nproc)"
