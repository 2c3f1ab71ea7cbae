#!/usr/bin/env bash
# Two users of one machine run the installed program at once: each starts (the guard is the
# user's, not the machine's), each keeps its own settings, a site's config.ini beside the program
# seeds both and is never written, and the same user's second start is refused with the message.
# Users are two unused user ids (setpriv), each with its own home and runtime folder; needs root.
#   two-users.sh <build-dir>
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "two-users.sh: needs root to run the program as two users; not run"
  exit 77
fi
WORK="$(mktemp -d /tmp/fyk-users.XXXXXX)"
chmod 755 "$WORK"
# The program's own pid, from the lock in the user's runtime folder.
program_pid() { head -n 1 "$WORK"/run-"$1"/*.lock 2>/dev/null || true; }
cleanup() {
  local u pid
  for u in a b; do
    pid="$(program_pid $u)"
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for f in "$WORK"/*.out; do echo "== $f"; cat "$f"; done >&2; exit 1; }

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }
printf '[setting]\ntestUnitLocked=true\ntestUnit=Site unit\n' >"$PREFIX/bin/config.ini"
cp "$PREFIX/bin/config.ini" "$WORK/site.ini"

free_uid() {
  local uid=$1
  while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
  echo "$uid"
}
UID_A=$(free_uid 64201)
# A sanitizer's runtime reads its options from /proc/self/environ. Where a process that changed
# its user may not read its own /proc (some virtual machines' kernels), the program would run with
# the leak checker on and end failing in it, whatever the program did: the release run covers it.
if grep -q '^FYK_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null \
    && ! setpriv --reuid="$UID_A" --regid="$UID_A" --clear-groups cat /proc/self/environ >/dev/null 2>&1; then
  echo "two-users.sh: a process of another user may not read its own /proc here, so the sanitizer"
  echo "cannot take its options; not run in this build"
  exit 77
fi
UID_B=$(free_uid $((UID_A + 1)))
for u in a b; do
  uid=UID_${u^^}
  mkdir -p "$WORK/home-$u" "$WORK/run-$u" "$WORK/$u"
  chmod 700 "$WORK/run-$u"
  chown "${!uid}:${!uid}" "$WORK/home-$u" "$WORK/run-$u"
  "$BUILD/tools/fyk-synth" --out "$WORK/$u/hole.fyk" --version raw16 --points 20 --samples 128 >/dev/null
  chmod 644 "$WORK/$u/hole.fyk"
done

# Runs the installed program as user a or b on its recording, as a login session would start it
# (the same display name for both); further arguments wrap the command (timeout).
run_as() {
  local u=$1 uid=UID_${1^^}
  shift
  "$@" setpriv --reuid="${!uid}" --regid="${!uid}" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$WORK/home-$u" XDG_RUNTIME_DIR="$WORK/run-$u" DISPLAY=:7 \
    QT_QPA_PLATFORM=offscreen FYK_AUTO_ANSWER_DIALOGS=1 ASAN_OPTIONS=detect_leaks=0 \
    "$PREFIX/bin/FykAnalysis" "$WORK/$u/hole.fyk"
}
config_of() { echo "$WORK/home-$1/.config/KAROVLIN/FYK_ANALYSIS/config.ini"; }
log_of() { echo "$WORK/home-$1/.local/share/KAROVLIN/FYK_ANALYSIS/localDataDir/log.txt"; }

run_as a >"$WORK/a.out" 2>&1 &
run_as b >"$WORK/b.out" 2>&1 &
for u in a b; do
  for _ in $(seq 1 600); do
    grep -q "fileDir=" "$(config_of $u)" 2>/dev/null && grep -q "文件读取波形组个数为" "$(log_of $u)" 2>/dev/null && break
    sleep 0.1
  done
done
for u in a b; do
  pid="$(program_pid $u)"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || fail "user $u was refused or ended"
  [ "$(stat -c %u /proc/"$pid")" = "$(eval echo \$UID_${u^^})" ] || fail "user $u's program runs as another user"
done
PID_A="$(program_pid a)"

# Each user's own settings: the folder each opened, the site's values, nothing of the other's.
grep -q "^fileDir=$WORK/a\$" "$(config_of a)" || fail "user a's settings: $(cat "$(config_of a)")"
grep -q "^fileDir=$WORK/b\$" "$(config_of b)" || fail "user b's settings: $(cat "$(config_of b)")"
for u in a b; do
  grep -q "^testUnit=Site unit\$" "$(config_of $u)" || fail "user $u did not start from the site's settings"
  [ "$(stat -c %u "$(config_of $u)")" = "$(eval echo \$UID_${u^^})" ] || fail "user $u's settings are not theirs"
done
cmp -s "$PREFIX/bin/config.ini" "$WORK/site.ini" || fail "the site's config.ini was written"

# The same user's second start: refused with the message, exit code 0, the first one untouched.
set +e
run_as a timeout 60 >"$WORK/a2.out" 2>&1
code=$?
set -e
[ "$code" -eq 0 ] || fail "second start of user a ended with $code"
grep -q "已经有一个实例正在运行!" "$WORK/a2.out" || fail "second start of user a showed no refusal"
kill -0 "$PID_A" 2>/dev/null || fail "user a's first instance ended"
[ "$(program_pid a)" = "$PID_A" ] || fail "user a's lock changed hands"
echo "two users ran at once with their own settings; the second start of one was refused"
