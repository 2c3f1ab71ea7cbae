#!/usr/bin/env bash
# Runs every built fuzz target for a bounded time on its seed corpus; a finding fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "$1" && pwd)"
SECONDS_EACH="${2:-20}"
status=0
for target in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$BUILD_DIR/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -x "$BUILD_DIR/tools/fyk-synth" ] && [ -z "$(ls -A "$corpus")" ]; then
    "$BUILD_DIR/tools/fyk-synth" --seed-corpus "$corpus" >/dev/null 2>&1 || true
  fi
  echo "-- $name"
  if ! (cd "$BUILD_DIR" && ASAN_OPTIONS="detect_leaks=0" "$target" -max_total_time="$SECONDS_EACH" \
          -max_len=200000 -rss_limit_mb=4096 -print_final_stats=1 "$corpus" 2>"$BUILD_DIR/$name.log"); then
    echo "Fuzz target $name found a fault:"; tail -n 60 "$BUILD_DIR/$name.log"; status=1
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$BUILD_DIR/$name.log" | tail -n 2 || true
  fi
done
exit $status
