#!/usr/bin/env bash
# Runs every built fuzz target for a bounded time on its seed corpus; a finding fails the run.
#   scripts/fuzz.sh <build-dir> [seconds each] [targets at once]
# Each target is one process on one core, so as many run side by side as there are jobs.
set -euo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
SECONDS_EACH="${2:-20}"
PARALLEL="${3:-${FYK_JOBS:-$(nproc)}}"
[ "$PARALLEL" -ge 1 ] 2>/dev/null || PARALLEL=1
# Each run may grow to its 4 GB limit: no more side by side than the free memory holds.
AVAILABLE_GB=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 0)
FIT=$((AVAILABLE_GB / 4))
[ "$FIT" -ge 1 ] || FIT=1
[ "$PARALLEL" -le "$FIT" ] || PARALLEL=$FIT

# One target: its seeds, its bounded run, its verdict in <name>.verdict (ok or fault).
run_target() {
  local target="$1" name corpus
  name="$(basename "$target")"
  corpus="$BUILD_DIR/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -x "$BUILD_DIR/tools/fyk-synth" ] && [ -z "$(ls -A "$corpus")" ]; then
    "$BUILD_DIR/tools/fyk-synth" --seed-corpus "$corpus" >/dev/null 2>&1 || true
  fi
  if (cd "$BUILD_DIR" && ASAN_OPTIONS="detect_leaks=0" "$target" -max_total_time="$SECONDS_EACH" \
        -max_len=200000 -rss_limit_mb=4096 -print_final_stats=1 "$corpus" >"$BUILD_DIR/$name.log" 2>&1); then
    echo ok >"$BUILD_DIR/$name.verdict"
  else
    echo fault >"$BUILD_DIR/$name.verdict"
  fi
}

targets=()
for target in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  targets+=("$target")
  rm -f "$BUILD_DIR/$(basename "$target").verdict"
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz targets built in $BUILD_DIR"
  exit 1
fi

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do wait -n || true; done
  run_target "$target" &
done
wait

# Reported in a fixed order, whatever order the runs ended in.
status=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  echo "-- $name"
  if [ "$(cat "$BUILD_DIR/$name.verdict" 2>/dev/null)" != ok ]; then
    echo "Fuzz target $name found a fault:"; tail -n 60 "$BUILD_DIR/$name.log"; status=1
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$BUILD_DIR/$name.log" | tail -n 2 || true
  fi
done
exit $status
