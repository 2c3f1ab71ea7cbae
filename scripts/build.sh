#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh <build-dir> [cmake options...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$1"; shift
LAUNCHER=()
# A compiler cache only where one is installed and not switched off (CCACHE_DISABLE); a fresh
# machine builds without it.
if [ -z "${CCACHE_DISABLE:-}" ] && command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  LAUNCHER=(-UCMAKE_CXX_COMPILER_LAUNCHER)
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${LAUNCHER[@]}" "$@" >/dev/null
# FYK_BUILD_TARGETS (space-separated) builds only those targets.
TARGETS=()
for t in ${FYK_BUILD_TARGETS:-}; do TARGETS+=(--target "$t"); done
cmake --build "$BUILD_DIR" --parallel "${FYK_JOBS:-$(nproc)}" "${TARGETS[@]}"
