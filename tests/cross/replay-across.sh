#!/usr/bin/env bash
# Rounds recorded by one build replay to the same summary and last tick in another (run by
# scripts/cross.sh with the native and the arm64 program). Both directions, both modes, the bot
# and input scripts, several seeds, a ten-minute Endless round. Exit 1 on any difference.
# usage: tests/cross/replay-across.sh "PROGRAM A" "PROGRAM B"   (a program may be "qemu-aarch64 FILE")
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
a=$1 b=$2
scripts=$here/apps/scripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=(
  "endless-bot-1|--scene InGame --mode endless --autoplay --seed 1 --seconds 60"
  "endless-bot-3|--scene InGame --mode endless --autoplay --seed 3 --seconds 90"
  "endless-bot-10min|--scene InGame --mode endless --autoplay --seed 7 --seconds 600"
  "mission-bot-2-1|--scene InGame --mode mission --level Planet_2_Level_1 --autoplay --seed 2 --seconds 90"
  "mission-bot-3-4|--scene InGame --mode mission --level Planet_3_Level_4 --autoplay --seed 4 --seconds 120"
  "endless-taps-crash|--scene InGame --mode endless --seed 5 --seconds 12 --input $scripts/endless-taps-crash.txt"
  "endless-continue|--scene InGame --mode endless --seed 6 --seconds 30 --input $scripts/endless-crash-continue.txt"
  "mission-taps-win|--scene InGame --mode mission --level Planet_2_Level_1 --seed 2 --seconds 40 --input $scripts/mission-taps-win.txt"
  "first-run-slide|--seconds 45 --input $scripts/first-run-slide.txt"
)

summary() { grep '^{"scene"' "$1" | tail -1; }

# One case, one direction: record with $2, replay with $3; prints one line, exit 1 on a difference.
one() {
  local name=$1 recorder=$2 replayer=$3 args=$4 dir
  dir=$work/$name
  mkdir -p "$dir"
  # shellcheck disable=SC2086  # the programs and the arguments are word lists
  $recorder --headless --data-dir "$dir/data" --summary --record "$dir/round.txt" $args >"$dir/played" 2>&1
  $replayer --headless --summary --replay "$dir/round.txt" >"$dir/replayed" 2>&1
  local played replayed ticks
  played=$(summary "$dir/played") replayed=$(summary "$dir/replayed")
  ticks=$(grep '^ticks ' "$dir/round.txt" | cut -d' ' -f2)
  if [ -n "$played" ] && [ "$played" = "$replayed" ]; then
    echo "same      $name (ticks ${ticks:-?}): $played"
  else
    echo "DIFFERENT $name (ticks ${ticks:-?})"
    echo "  played:   ${played:-(none) $(tail -3 "$dir/played")}"
    echo "  replayed: ${replayed:-(none) $(tail -3 "$dir/replayed")}"
    return 1
  fi
}
export -f one summary
export work

jobs=()
for c in "${cases[@]}"; do
  name=${c%%|*} args=${c#*|}
  jobs+=("$name.a-to-b" "$a" "$b" "$args" "$name.b-to-a" "$b" "$a" "$args")
done
echo "Rounds recorded by one build and replayed by the other (a: $a, b: $b):"
printf '%s\0' "${jobs[@]}" | xargs -0 -n 4 -P "$(nproc)" bash -c 'one "$@"' _
status=$?
[ $status -eq 0 ] && echo "every round replayed the same across the two builds" || echo "replays differ across builds"
exit $([ $status -eq 0 ] && echo 0 || echo 1)
