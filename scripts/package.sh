#!/usr/bin/env bash
# scripts/package.sh [amd64|arm64]: the Debian packages nuxa-star and nuxa-backend from the
# build folder (build, or build-arm64 made by scripts/cross.sh), then checks them: both install
# into an empty root with dpkg, the installed game plays a headless round, the installed server
# starts and answers, and systemd-analyze verifies the unit.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-amd64}
case $arch in
  amd64) build=${NUXA_BUILD_DIR:-build}; run=() ;;
  arm64) build=build-arm64; run=(qemu-aarch64) ;;
  *) echo "usage: scripts/package.sh [amd64|arm64]" >&2; exit 2 ;;
esac
[ -f $build/CMakeCache.txt ] || { echo "no $build: build it first (scripts/build.sh, scripts/cross.sh arm64)" >&2; exit 2; }
cmake --build $build -j "$(nproc)" --target nuxa-star nuxa-backend nuxa-check
rm -f $build/*.deb
(cd $build && cpack -G DEB >/dev/null)
game=$(ls $build/nuxa-star_*_$arch.deb) backend=$(ls $build/nuxa-backend_*_$arch.deb)
echo "made $game and $backend"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# An empty root: the packages' own files only (the libraries they depend on come from this
# machine, so the checks below run the installed programs with it).
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-architecture --force-script-chrootless -i "$game" "$backend" \
  >"$root/dpkg.log" 2>&1 || { cat "$root/dpkg.log"; exit 1; } >&2
dpkg --root="$root" -L nuxa-star | grep -qx /usr/share/applications/nuxa-star.desktop
grep -q '^X-Purism-FormFactor=Workstation;Mobile;$' "$root/usr/share/applications/nuxa-star.desktop"
[ -s "$root/usr/share/icons/hicolor/scalable/apps/nuxa-star.svg" ]
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Conffiles}' nuxa-backend | awk '{print $1}')" = \
  /etc/nuxa-backend/backend.conf ]

data=$(mktemp -d -p "$root")
summary=$("${run[@]}" "$root/usr/bin/nuxa-star" --headless --data-dir "$data" --scene InGame --mode endless \
  --autoplay --seed 3 --seconds 20 --summary --record "$data/round.txt" 2>/dev/null | grep '^{"scene"')
echo "installed nuxa-star played: $summary"
case $summary in *'"mode":"endless"'*'"errors":[]'*) ;; *) echo "the installed game's round went wrong" >&2; exit 1 ;; esac
# The backend's checking game re-plays that round to the same score.
checked=$("${run[@]}" "$root/usr/bin/nuxa-check" --check "$data/round.txt" 2>/dev/null | grep '^{"scene"')
[ "$(echo "$checked" | grep -o '"score":[0-9]*')" = "$(echo "$summary" | grep -o '"score":[0-9]*')" ] ||
  { echo "the installed nuxa-check re-played the round differently: $checked" >&2; exit 1; }
echo "installed nuxa-check re-played it: $(echo "$checked" | grep -o '"score":[0-9]*')"

# The installed server with the installed settings (on a database of its own, any free port).
set -a
# shellcheck disable=SC1091
. "$root/etc/nuxa-backend/backend.conf"
set +a
log=$root/backend.log
"${run[@]}" "$root/usr/bin/nuxa-backend" --db "$root/backend.sqlite" --title-data "$root$NUXA_BACKEND_TITLE_DATA" \
  --title-id "$NUXA_BACKEND_TITLE_ID" --port 0 --bind "$NUXA_BACKEND_BIND" >"$log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q "listening on" "$log" && break; sleep 0.1; done
kill $server 2>/dev/null || true
wait $server 2>/dev/null || true
grep -q "listening on" "$log" || { echo "the installed server did not start:"; cat "$log"; exit 1; } >&2
grep -q "are checked by $root/usr/bin/nuxa-check" "$log" ||
  { echo "the installed server does not check rounds with its nuxa-check:"; cat "$log"; exit 1; } >&2
echo "installed nuxa-backend started: $(grep -o 'listening on [^ ]*' "$log")"

if command -v systemd-analyze >/dev/null; then
  # The unit as installed, with its program's path inside the root (the host's units around it).
  mkdir -p "$root/verify"
  sed "s|/usr/bin/nuxa-backend|$root/usr/bin/nuxa-backend|" "$root/usr/lib/systemd/system/nuxa-backend.service" \
    >"$root/verify/nuxa-backend.service"
  systemd-analyze verify "$root/verify/nuxa-backend.service"
  echo "systemd-analyze verify: nuxa-backend.service is valid"
else
  echo "SKIPPED: systemd-analyze is not installed here (package systemd): the unit was not verified"
fi
