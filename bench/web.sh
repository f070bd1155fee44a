#!/usr/bin/env bash
# The browser build beside the desktop one: the site's transfer size (gzip, as served), the time
# from navigation to the first frame in headless Chromium on loopback, and a 60 s Endless replay
# in the page (headless, as fast as it goes) against the same replay of the desktop build.
# Needs the site (scripts/web.sh) and the desktop build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
site=${NUXA_SITE:-build-web/site}
modules=${NUXA_WEB_BUILD_DIR:-build-web}/web-tests
if [ ! -d "$modules/node_modules" ]; then
  mkdir -p "$modules"
  cp tests/web/package.json tests/web/package-lock.json tests/web/.npmrc "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
NUXA_SITE=$site NODE_PATH=$PWD/$modules/node_modules exec node bench/web_bench.cjs
