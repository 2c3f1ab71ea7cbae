#!/usr/bin/env bash
# The installed program: `cmake --install` of the built tree into a scratch prefix puts the
# program, its report templates, a desktop entry, an icon and the .fyk/.tcz file types there; the
# entry is valid, the file types resolve to the entry, and opening a recording the way a file
# manager does (xdg-open) starts the installed program on it, here under Xvfb.
#   install.sh <build-dir>
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
WORK="$(mktemp -d /tmp/fyk-install.XXXXXX)"
OPEN_PID=""
cleanup() {
  # The program first (xdg-open waits for it), then the X server's wrapper ends by itself.
  local pid
  for pid in $(pgrep -f "^$WORK/prefix/bin/FykAnalysis " || true); do kill "$pid" 2>/dev/null || true; done
  if [ -n "$OPEN_PID" ]; then
    for _ in $(seq 1 100); do kill -0 "$OPEN_PID" 2>/dev/null || break; sleep 0.1; done
    kill "$OPEN_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }
for f in bin/FykAnalysis share/applications/fykanalysis.desktop share/mime/packages/fykanalysis.xml \
         share/icons/hicolor/scalable/apps/fykanalysis.svg \
         share/fykanalysis/template/report.dotm share/fykanalysis/template/report_pile_en.dotm; do
  [ -e "$PREFIX/$f" ] || fail "not installed: $f"
done
[ -x "$PREFIX/bin/FykAnalysis" ] || fail "the program is not executable"
ENTRY="$PREFIX/share/applications/fykanalysis.desktop"
desktop-file-validate "$ENTRY" || fail "desktop-file-validate rejects the entry"
grep -qx "Exec=$PREFIX/bin/FykAnalysis %f" "$ENTRY" || fail "the entry does not start the installed program: $(grep Exec "$ENTRY")"

# The session as a desktop user has it: a fresh home, the prefix among the data folders.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_RUNTIME_DIR="$WORK/run" XDG_DATA_DIRS="$PREFIX/share:/usr/local/share:/usr/share"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset FYK_DATA_DIR FYK_CONFIG_DIR FYK_TEMPLATE_DIR XDG_CURRENT_DESKTOP DESKTOP_SESSION

mkdir -p "$WORK/holes"
"$BUILD/tools/fyk-synth" --out "$WORK/holes/hole.fyk" --version raw16 --points 40 --samples 256 >/dev/null
"$BUILD/tools/fyk-synth" --out "$WORK/holes/bottom.tcz" --version tcz --points 6 >/dev/null
expect_type() {
  local got; got="$(xdg-mime query filetype "$1")"
  [ "$got" = "$2" ] || fail "$(basename "$1") resolves to '$got', not $2"
}
expect_type "$WORK/holes/hole.fyk" application/x-karovlin-fyk
expect_type "$WORK/holes/bottom.tcz" application/x-karovlin-tcz
# The program opens a recording from its command line only with a lower-case ".fyk": the type's
# pattern is declared case-sensitive in the compiled database.
grep -q "^50:application/x-karovlin-fyk:\*\.fyk:cs\$" "$PREFIX/share/mime/globs2" || fail "the .fyk pattern is not case-sensitive"
for t in application/x-karovlin-fyk application/x-karovlin-tcz; do
  [ "$(xdg-mime query default "$t")" = fykanalysis.desktop ] || fail "no default program for $t"
done

# A double click: xdg-open starts the installed program from the entry, on the recording.
LOG="$XDG_DATA_HOME/KAROVLIN/FYK_ANALYSIS/localDataDir/log.txt"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x1024x24" xdg-open "$WORK/holes/hole.fyk" >"$WORK/open.out" 2>&1 &
OPEN_PID=$!
for _ in $(seq 1 600); do
  grep -q "文件读取波形组个数为 ... 40" "$LOG" 2>/dev/null && break
  kill -0 "$OPEN_PID" 2>/dev/null || break
  sleep 0.1
done
grep -q "文件读取波形组个数为 ... 40" "$LOG" 2>/dev/null || { cat "$WORK/open.out"; fail "the installed program did not open hole.fyk"; }
# It is the installed program that runs, and its settings are the user's own.
pgrep -f "^$PREFIX/bin/FykAnalysis $WORK/holes/hole.fyk\$" >/dev/null || fail "no installed program on the recording"
grep -q "fileDir=" "$XDG_CONFIG_HOME/KAROVLIN/FYK_ANALYSIS/config.ini" || fail "the user's settings were not written"
[ ! -e "$PREFIX/bin/config.ini" ] || fail "settings written beside the installed program"
echo "installed program opened the recording through its desktop entry"
