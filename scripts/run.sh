#!/usr/bin/env bash
# Builds the program and opens it on a sample recording made by our generator.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
APP="$ROOT/build/app/FykAnalysis"
if [ ! -x "$APP" ]; then
  echo "Build finished; the program itself is not built yet."
  exit 0
fi
SAMPLE="$ROOT/build/sample/sample-hole.fyk"
if [ -x "$ROOT/build/tools/fyk-synth" ]; then
  mkdir -p "$(dirname "$SAMPLE")"
  [ -f "$SAMPLE" ] || "$ROOT/build/tools/fyk-synth" --out "$SAMPLE" --version raw16 >/dev/null
fi
ARGS=()
[ -f "$SAMPLE" ] && ARGS=("$SAMPLE")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$APP" "${ARGS[@]}"
fi
exec "$APP" "${ARGS[@]}"
