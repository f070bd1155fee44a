#!/usr/bin/env bash
# Runs the backend benchmarks on SQLite and on PostgreSQL side by side: makes a throwaway cluster
# (with the server's normal flushing to disk), runs both benchmarks, and removes the cluster.
# Extra arguments go to both benchmarks (e.g. --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NUXA_BUILD_DIR:-build}
info=$(mktemp)
trap 'tests/server/postgres-cluster.sh stop "$info"' EXIT
NUXA_PG_DURABLE=1 tests/server/postgres-cluster.sh start "$info"
NUXA_BENCH_POSTGRES=$(cat "$info")
export NUXA_BENCH_POSTGRES
"$build/bench/backend_signin" "$@"
"$build/bench/backend_leaderboard" "$@"
