#!/usr/bin/env bash
# Runs the browser tests: the site (build-web/site, or $NUXA_SITE) in headless Chromium, against
# the desktop build in build (or $NUXA_BUILD_DIR) for comparisons. puppeteer-core is installed
# into build-web/web-tests from the committed lock file; Chromium is Debian's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
if ! command -v chromium >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends --no-remove chromium imagemagick >/dev/null
fi
modules=${NUXA_WEB_BUILD_DIR:-build-web}/web-tests
mkdir -p "$modules"
if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  cp tests/web/package.json tests/web/package-lock.json tests/web/.npmrc "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
export NODE_PATH=$PWD/$modules/node_modules
exec node --test --test-concurrency=1 tests/web/page.test.cjs
