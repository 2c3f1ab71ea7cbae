#!/usr/bin/env bash
# Builds the benchmark programs (every bench/bench_*.cpp) in Release and runs every one of them,
# printing each figure beside the floor it is judged against (a floor is the plain work measured
# in the same run: reading or writing the same bytes, allocating and writing the same memory, the
# core's road under the window's) or beside its budget. A benchmark names them in its label:
# state.SetLabel("floor: BM_Floor") or "budget: 5 ms" (scripts/bench_table.py). A program that
# crashes or exits with another status than 0 is named at the end and the script exits 1, after
# the others have run and their table is printed. Run by hand, never in CI: the whole set takes
# several minutes and wants a quiet machine.
#
#   scripts/bench.sh [build-dir] [regex of benchmark names]
#
# Extra Google Benchmark options go in FYK_BENCH_ARGS (for example
# FYK_BENCH_ARGS=--benchmark_repetitions=5: the medians are then printed).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build-bench}"
FILTER="${2:-.}"

# Only the benchmark programs are built; the views benchmark paints widgets, so the user
# interface libraries come with it.
NAMES=()
for src in "$ROOT"/bench/bench_*.cpp; do NAMES+=("$(basename "$src" .cpp)"); done
FYK_BUILD_TARGETS="${NAMES[*]}" "$ROOT/scripts/build.sh" "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DFYK_BUILD_UI=ON \
  -DFYK_BUILD_BENCH=ON

OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
ran=0
FAILED=()
for name in "${NAMES[@]}"; do
  exe="$BUILD_DIR/bench/$name"
  if [ ! -x "$exe" ]; then
    echo "bench.sh: $exe was not built (libbenchmark-dev missing, or its library not configured)" >&2
    FAILED+=("$name (not built)")
    continue
  fi
  echo "== $name" >&2
  # Benchmarks of OpenGL drawing need an X server with GLX: their own, as the gl tests have.
  RUN=()
  if [[ "$name" == bench_gl* ]]; then
    RUN=(env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24")
  fi
  # The programs' own log lines go to a file, shown only when a program fails. A program that
  # fails (a crash, an exit status other than 0) is named at the end; the others still run.
  status=0
  # shellcheck disable=SC2086
  "${RUN[@]}" "$exe" --benchmark_filter="$FILTER" --benchmark_format=json --benchmark_out="$OUT/$name.json" \
    --benchmark_out_format=json ${FYK_BENCH_ARGS:-} >/dev/null 2>"$OUT/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$OUT/$name.log" >&2
    if [ "$status" -gt 128 ]; then
      FAILED+=("$name (signal $((status - 128)))")
    else
      FAILED+=("$name (exit status $status)")
    fi
    echo "bench.sh: $name failed" >&2
    continue
  fi
  ran=$((ran + 1))
done

table=0
if [ "$ran" -gt 0 ]; then
  /usr/bin/python3 "$ROOT/scripts/bench_table.py" "$OUT"/*.json || table=$?
fi
if [ "${#FAILED[@]}" -gt 0 ]; then
  echo >&2
  for f in "${FAILED[@]}"; do echo "bench.sh: FAILED: $f" >&2; done
  exit 1
fi
[ "$ran" -gt 0 ] || { echo "bench.sh: no benchmark in $ROOT/bench" >&2; exit 1; }
[ "$table" -eq 0 ] || { echo "bench.sh: a benchmark reported an error (see the table)" >&2; exit 1; }
