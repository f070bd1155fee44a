#!/usr/bin/env bash
# Runs the hosted backend's official Node SDK against nuxa-backend over HTTPS, with the game in
# build (or $NUXA_BUILD_DIR). The SDK is installed into <build>/sdk-tests from the committed lock
# file. Without npm, or without a way to fetch the SDK, the test says so and is skipped (77).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
build=${NUXA_BUILD_DIR:-build}
skip() { echo "sdk tests skipped: $1" >&2; exit 77; }
command -v node >/dev/null && command -v npm >/dev/null || skip "node and npm are not installed"
command -v openssl >/dev/null || skip "openssl is not installed"
mkdir -p "$build/sdk-tests"
modules=$(cd "$build/sdk-tests" && pwd)
if ! cmp -s tests/sdk/package-lock.json "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  cp tests/sdk/package.json tests/sdk/package-lock.json tests/sdk/.npmrc "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
    { rm -f "$modules/package-lock.json"; skip "npm could not install the SDK"; }
fi
# A throwaway certificate for the backend's HTTPS, trusted by this run only.
tls=$(mktemp -d)
trap 'rm -rf "$tls"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
  -keyout "$tls/key.pem" -out "$tls/cert.pem" 2>/dev/null
export NODE_EXTRA_CA_CERTS=$tls/cert.pem NUXA_SDK_TEST_CERT=$tls/cert.pem NUXA_SDK_TEST_KEY=$tls/key.pem
export NODE_PATH=$modules/node_modules NUXA_BUILD_DIR=$build
node --test --test-concurrency=1 tests/sdk/ranked.test.cjs
