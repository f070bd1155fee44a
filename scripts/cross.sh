#!/usr/bin/env bash
# scripts/cross.sh arm64: installs what the arm64 build needs (Debian multiarch), builds the game
# for arm64 into build-arm64/, runs the whole test suite under qemu, then plays rounds across
# processors (recorded on arm64 and replayed by the native build, and the other way round).
# The phone build leaves the PostgreSQL store out: libpq-dev of two architectures cannot be
# installed together, and installing the arm64 one would remove the native one.
# Environment: NUXA_CROSS_CC=gcc to use the GNU cross compilers instead of clang;
# NUXA_NATIVE_BUILD (default build) for the native side of the replays.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = arm64 ] || { echo "usage: scripts/cross.sh arm64" >&2; exit 2; }

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt=(apt-get -o DPkg::Lock::Timeout=900)

# --- what the build needs ---------------------------------------------------------------------
packages=(
  crossbuild-essential-arm64 qemu-user qemu-user-binfmt clang
  libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-image-dev:arm64
  libcairo2-dev:arm64 libsqlite3-dev:arm64 libssl-dev:arm64 libcpp-httplib-dev:arm64
  libutf8proc-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  # apt refuses SDL2_mixer's dependencies unless the jack variant is named
  libjack-dev:arm64 libjack0:arm64
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
  echo "Installing: ${missing[*]}"
  $sudo "${apt[@]}" update -qq
  # --no-remove: nothing of the native build may be displaced to make room
  DEBIAN_FRONTEND=noninteractive $sudo "${apt[@]}" install -y -qq --no-install-recommends --no-remove \
    "${missing[@]}" >/dev/null
fi

# --- can the kernel start arm64 programs (through qemu) by itself? ------------------------------
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e $binfmt/qemu-aarch64 ]; then
  { [ -e $binfmt/register ] || $sudo mount -t binfmt_misc binfmt_misc $binfmt; } 2>/dev/null || true
  if [ -e $binfmt/register ] && [ -e /usr/lib/binfmt.d/qemu-aarch64.conf ]; then
    $sudo sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $binfmt/register" 2>/dev/null || true
  fi
fi
direct=0
if [ ! -e $binfmt/qemu-aarch64 ]; then
  direct=1
  echo "cross.sh: this machine refuses to register qemu-aarch64 with the kernel (binfmt_misc);"
  echo "          the test binaries, and the programs the tests start, run through qemu directly."
fi

# --- build ------------------------------------------------------------------------------------
build=build-arm64
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B $build --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNUXA_POSTGRES=OFF -DNUXA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build $build -j "$(nproc)"

# --- the test suite under qemu ----------------------------------------------------------------
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
# Tests that cannot run under emulation, each with why; they are reported as skipped, not passed.
skipped=(
  "RankedRounds.ABadCheckIsARejectionAndTheBackendGoesOn|qemu-user passes no Landlock calls through, so the checker's file confinement cannot be shown under emulation (a real arm64 kernel has it)"
  "FullStorage.ALevelWonOnAFullDiskSaysSoKeepsTheOldProgressAndIsSavedWhenThereIsRoom|under qemu the embedded backend's write to the full disk is not reported as failed within the test's second (the game's own save does fail and say so); not yet explained, so not counted as a pass"
)
exclude=""
for s in "${skipped[@]}"; do
  echo "SKIPPED under qemu: ${s%%|*}: ${s#*|}"
  exclude+="${exclude:+|}^${s%%|*}\$"
done
ctest --test-dir $build --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300 -E "$exclude"

# --- one simulation on every processor -------------------------------------------------------
native=${NUXA_NATIVE_BUILD:-build}
# (up to date with this tree: a record names the sources it was made from)
if [ -f "$native/CMakeCache.txt" ]; then
  cmake --build "$native" -j "$(nproc)" --target nuxa-star >/dev/null
else
  NUXA_BUILD_DIR=$native scripts/build.sh -DNUXA_BUILD_TESTS=OFF -DNUXA_BUILD_BENCH=OFF >/dev/null
fi
tests/cross/replay-across.sh "$native/nuxa-star" "qemu-aarch64 $build/nuxa-star"
