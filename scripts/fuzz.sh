#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*_fuzz.cpp) with clang and libFuzzer into build-fuzz (or
# $NUXA_FUZZ_DIR) and runs each for SECONDS (default 60) from a corpus seeded with the test
# fixtures. Prints one line per target; exits 1 if any target crashed, keeping the input that
# did it in <build>/crashes/<target>/. The game's own build is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${NUXA_FUZZ_DIR:-build-fuzz}
flags="-O1 -gline-tables-only"
# A build that already has the fuzz targets (the sanitizer build of scripts/test.sh) keeps its
# own settings; any other is configured for fuzzing alone.
if ! grep -qx 'NUXA_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNUXA_FUZZ=ON \
    -DNUXA_BUILD_TESTS=OFF -DNUXA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_C_FLAGS_FUZZ="$flags" -DCMAKE_CXX_FLAGS_FUZZ="$flags" >/dev/null
fi
cmake --build "$build" --target fuzzers -j "$(nproc)" >"$build/fuzz-build.log" 2>&1 ||
  { tail -40 "$build/fuzz-build.log"; exit 1; }

# Seeds: tests/fixtures/fuzz/<target>/ plus fixtures kept elsewhere for the tests.
seed() {
  local target=$1 corpus=$build/corpus/$1
  mkdir -p "$corpus"
  cp tests/fixtures/fuzz/"$target"/* "$corpus"/
  case $target in
    world) cp assets/world.json "$corpus"/packaged-world.json ;;
    input_script) for f in tests/apps/scripts/*; do [ -f "$f" ] && cp "$f" "$corpus"/; done ;;
    client_api)
      for f in tests/fixtures/client-api/*.request.json; do
        op=$(basename "$f" .request.json)
        { printf '%s\n1\n' "$op"; cat "$f"; } >"$corpus/$op"
      done ;;
  esac
}

# Each preference input is written and synced; on a RAM folder that costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
targets=(prefs world input_script round_record settings client_api)
run() {
  local target=$1 code=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target/" "$build/corpus/$target" >"$build/fuzz-$target.log" 2>&1 || code=$?
  echo "$code" >"$build/fuzz-$target.code"
}
# As many targets at once as there are cores; each still gets its whole time.
for target in "${targets[@]}"; do
  seed "$target"
  mkdir -p "$build/crashes/$target"
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  run "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  log=$build/fuzz-$target.log
  code=$(cat "$build/fuzz-$target.code")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  inputs=$(find "$build/corpus/$target" -type f | wc -l)
  if [ "$code" -eq 0 ]; then
    printf '%-13s ok      %10s runs in %s s, corpus %s inputs\n' "$target" "${runs:-?}" "$seconds" "$inputs"
  else
    status=1
    printf '%-13s FAILED  exit %s after %s runs; input kept in %s, log %s\n' "$target" "$code" "${runs:-?}" \
      "$build/crashes/$target/" "$log"
    grep -m 3 -E 'ERROR|SUMMARY|runtime error|terminate|Abort' "$log" | sed 's/^/    /' || true
  fi
done
exit $status
