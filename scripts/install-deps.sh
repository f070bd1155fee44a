#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need. Idempotent: prints
# nothing when everything is already present.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libcairo2-dev
  nlohmann-json3-dev libcpp-httplib-dev libsqlite3-dev libssl-dev libtweeny-dev libcli11-dev
  libbenchmark-dev libgtest-dev libgmock-dev fonts-comfortaa fonts-dejavu-core
  fonts-noto-color-emoji fonts-droid-fallback   # read at run time for names in any script, never packaged
  clang libclang-rt-14-dev
  xvfb xauth imagemagick
  libpq-dev postgresql libutf8proc-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
