#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the same suite under ASan + UBSan,
# then each fuzz target for a bounded time when clang is present. Each stage prints its wall
# time when it ends (its build and its run apart), and the run ends with all of them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"

JOBS="${FYK_JOBS:-$(nproc)}"
export FYK_JOBS="$JOBS"
FUZZ_SECONDS="${FYK_FUZZ_SECONDS:-20}"

TIMES=()
STEP_START=$SECONDS
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
# Ends the running step: its wall time now, and in the summary.
step_done() {
  local spent=$((SECONDS - STEP_START))
  echo "-- $1: $(minutes "$spent")"
  TIMES+=("$(printf '%-36s %s' "$1" "$(minutes "$spent")")")
  STEP_START=$SECONDS
}
summary() {
  local status=$?
  echo "== Wall time per step"
  local line
  for line in "${TIMES[@]}"; do echo "   $line"; done
  echo "   $(printf '%-36s %s' "in all" "$(minutes "$SECONDS")")"
  [ "$status" -eq 0 ] || echo "== A stage failed (exit $status) after the steps above."
}
trap summary EXIT

# Both test builds use clang when present: it builds this tree in about two thirds of GCC's
# time and takes the precompiled Qt headers (which gain GCC nothing), and its UBSan checks more
# (a cast to a type the object is not). The program itself (scripts/run.sh) and the developers'
# builds use the system compiler, GCC, so the two compilers see every change.
CLANG=()
if command -v clang++ >/dev/null 2>&1; then CLANG=(-DCMAKE_CXX_COMPILER=clang++); fi

echo "== Release build (with debug info)"
STEP_START=$SECONDS
# The benchmarks are not run here: scripts/bench.sh builds and runs them.
# Line tables are enough for a failing test's stack; full debug info costs a fifth of the build.
"$ROOT/scripts/build.sh" "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFYK_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "${CLANG[@]}"
step_done "release: build"
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS")
step_done "release: tests"

echo "== AddressSanitizer + UBSan build"
# The read-back tests are not run in this stage (below), so they are not built either.
"$ROOT/scripts/build.sh" "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFYK_SANITIZE=ON -DFYK_BUILD_BENCH=OFF \
  -DFYK_BUILD_READBACK_TESTS=OFF "${CLANG[@]}"
step_done "asan+ubsan: build"
# Read-back tests spend their time in LibreOffice and poppler, which are not instrumented;
# the code they drive is covered here by the other tests, so this stage leaves them out.
# intercept_tls_get_addr=0: this clang's runtime takes the size of a library's dynamic TLS block
# (libjpeg's, loaded with Qt's JPEG plugin; Mesa's under Xvfb) from a glibc heap header that its
# own allocator never wrote, and LeakSanitizer's exit scan then runs into unmapped memory
# ("Tracer caught signal 11"). Without it those few bytes of TLS go unscanned; the threads'
# static TLS still is.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$ROOT/build-asan" && ctest --output-on-failure -j "$JOBS" -LE '^(readback|gl)$')
# The OpenGL tests get one more run when they fail: once in many runs under load, LeakSanitizer's
# own thread stopper crashed at exit ("Tracer caught signal 11") after every test case had passed.
# A fault of ours fails both runs.
(cd "$ROOT/build-asan" && ctest --output-on-failure -L '^gl$' -LE '^readback$' --repeat until-pass:2)
unset ASAN_OPTIONS UBSAN_OPTIONS
step_done "asan+ubsan: tests"

if command -v clang++ >/dev/null 2>&1 && [ -n "$(ls "$ROOT"/fuzz/fuzz_*.cpp 2>/dev/null)" ]; then
  echo "== Fuzz targets (${FUZZ_SECONDS}s each)"
  # Only the fuzz targets and the generator of their seeds: the tests ran in the stages above.
  "$ROOT/scripts/build.sh" "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFYK_BUILD_FUZZ=ON -DFYK_BUILD_UI=OFF -DFYK_BUILD_BENCH=OFF \
    -DFYK_BUILD_TESTS=OFF
  step_done "fuzz: build"
  "$ROOT/scripts/fuzz.sh" "$ROOT/build-fuzz" "$FUZZ_SECONDS" "$JOBS"
  step_done "fuzz: runs"
fi
echo "All test stages passed."
