#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. NUXA_SANITIZE=1 builds with ASan/UBSan
# (clang) into build-sanitize.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${NUXA_SANITIZE:-0}" = 1 ]; then
  export NUXA_BUILD_DIR=${NUXA_BUILD_DIR:-build-sanitize} NUXA_BUILD_TYPE=${NUXA_BUILD_TYPE:-Sanitize}
  # clang builds this tree in a third of g++'s time; line tables are all the reports need. The
  # fuzz targets are built here too, so scripts/fuzz.sh can run them from this build
  # (NUXA_FUZZ_DIR=build-sanitize) instead of compiling the game a third time.
  scripts/build.sh -DNUXA_SANITIZE=ON -DNUXA_FUZZ=ON -DNUXA_BUILD_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_SANITIZE="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only"
else
  scripts/build.sh
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
ctest --test-dir "${NUXA_BUILD_DIR:-build}" --output-on-failure --no-tests=error -j "$(nproc)"
