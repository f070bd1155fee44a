#!/usr/bin/env bash
# Builds the game for the browser and writes the site into OUT (default build-web/site):
# index.html and the game's .js and .wasm under names that carry a hash of their bytes, so a
# server may let browsers keep them for good. Serve it with `nuxa-backend --web OUT`, or open
# index.html from any static server. Installs what it needs (Debian's emscripten and the
# libraries built for the browser by scripts/web-deps.sh).
# NUXA_WEB_BUILD_DIR: the build folder (default build-web); NUXA_WEB_PREFIX: use these libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web/site}
build=${NUXA_WEB_BUILD_DIR:-build-web}

packages=(emscripten cmake make pkg-config nlohmann-json3-dev libcli11-dev libtweeny-dev
  fonts-comfortaa fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends --no-remove "${missing[@]}" >/dev/null
fi

if [ -z "${NUXA_WEB_PREFIX:-}" ]; then
  NUXA_WEB_PREFIX=$(scripts/web-deps.sh | sed -n 's/^NUXA_WEB_PREFIX=//p' | tail -n 1)
fi
[ -d "$NUXA_WEB_PREFIX/lib" ] || { echo "web.sh: no libraries for the browser in '$NUXA_WEB_PREFIX'" >&2; exit 1; }

# emscripten's linker runs JavaScript tools that need Debian's node modules.
# EMSDK_PYTHON: Debian's python, not a shim on PATH that costs a fraction of a second per call.
export NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1 EMSDK_PYTHON=/usr/bin/python3
launcher=()
if command -v ccache >/dev/null; then
  # A checkout in another folder still finds the objects compiled before.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUXA_WEB_PREFIX="$NUXA_WEB_PREFIX" \
  "${launcher[@]}" >/dev/null
cmake --build "$build" --target nuxa-star -j "$(nproc)"

mkdir -p "$out"
rm -f "$out"/nuxa-star.*.js "$out"/nuxa-star.*.wasm
hash_of() { sha256sum "$1" | cut -c1-12; }
wasm=nuxa-star.$(hash_of "$build/nuxa-star.wasm").wasm
js=nuxa-star.$(hash_of "$build/nuxa-star.js").js
cp "$build/nuxa-star.wasm" "$out/$wasm"
cp "$build/nuxa-star.js" "$out/$js"
sed -e "s/@NUXA_JS@/$js/" -e "s/@NUXA_WASM@/$wasm/" web/index.html > "$out/index.html"
echo "web.sh: the site is in $out ($js, $wasm)"
