#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the same suite under ASan + UBSan,
# then each fuzz target for a bounded time when clang is present.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"

JOBS="${FYK_JOBS:-$(nproc)}"
FUZZ_SECONDS="${FYK_FUZZ_SECONDS:-20}"

echo "== Release build (with debug info)"
"$ROOT/scripts/build.sh" "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS")

echo "== AddressSanitizer + UBSan build"
"$ROOT/scripts/build.sh" "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFYK_SANITIZE=ON -DFYK_BUILD_BENCH=OFF
# Read-back tests spend their time in LibreOffice and poppler, which are not instrumented;
# the code they drive is covered here by the other tests, so this stage leaves them out.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$ROOT/build-asan" && ctest --output-on-failure -j "$JOBS" -LE '^(readback|gl)$')
# The OpenGL tests get one more run when they fail: once in many runs under load, LeakSanitizer's
# own thread stopper crashed at exit ("Tracer caught signal 11") after every test case had passed.
# A fault of ours fails both runs.
(cd "$ROOT/build-asan" && ctest --output-on-failure -L '^gl$' -LE '^readback$' --repeat until-pass:2)
unset ASAN_OPTIONS UBSAN_OPTIONS

if command -v clang++ >/dev/null 2>&1 && [ -n "$(ls "$ROOT"/fuzz/fuzz_*.cpp 2>/dev/null)" ]; then
  echo "== Fuzz targets (${FUZZ_SECONDS}s each)"
  "$ROOT/scripts/build.sh" "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFYK_BUILD_FUZZ=ON -DFYK_BUILD_UI=OFF -DFYK_BUILD_BENCH=OFF
  "$ROOT/scripts/fuzz.sh" "$ROOT/build-fuzz" "$FUZZ_SECONDS"
fi
echo "All test stages passed."
