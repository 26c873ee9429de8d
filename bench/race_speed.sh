#!/usr/bin/env bash
# Simulated seconds per wall second of a headless one-way race with the autopilot, on one
# core, for several traffic pool sizes; a run that ends is restarted until the game time is used. Usage: bench/race_speed.sh [build dir] [game seconds]
set -euo pipefail
build=${1:-build/release}
seconds=${2:-300}
exe="$build/app/brisklane"
[[ -x "$exe" ]] || { echo "build the game first: cmake --build $build --target brisklane" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One top-level field of a report (numbers and plain strings).
field() { sed -n "s/^  \"$2\": \"\{0,1\}\([^\",]*\).*/\1/p" "$1" | head -1; }
printf '%8s %10s %10s %8s %s\n' traffic simulated wall ratio "last run"
for n in 10 40 160 640; do
  report="$tmp/r$n.json"
  taskset -c 0 "$exe" race --headless --autopilot --mode oneway --seed 1 --traffic "$n" --seconds "$seconds" \
    --restart --settings "$tmp/s$n.db" --log "$tmp/log" --report "$report" >/dev/null
  sim=$(field "$report" totalSimulatedSeconds)
  wall=$(field "$report" wallSeconds)
  printf '%8s %10.1f %10.2f %8.0f %s\n' "$n" "$sim" "$wall" "$(awk -v s="$sim" -v w="$wall" 'BEGIN { print s / w }')" "$(field "$report" ended)"
done
