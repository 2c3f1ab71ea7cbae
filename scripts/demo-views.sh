#!/usr/bin/env bash
# Screenshots of the program and the views, to look at what no test judges (layout, legibility):
# generates recordings, starts the real program and the views test window under their own X
# server, drives them with xdotool and saves PNGs.
#   scripts/demo-views.sh [build-dir]      (default: build; shots go to <build-dir>/shots/)
# The program runs with private data, configuration and temporary folders, so it neither sees
# nor disturbs a running instance or the user's settings.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" 2>/dev/null && pwd || true)"
if [ -z "$BUILD" ] || [ ! -x "$BUILD/app/FykAnalysis" ] || [ ! -x "$BUILD/tools/fyk-synth" ] || [ ! -x "$BUILD/tests/views_demo" ] \
   || [ ! -x "$BUILD/tests/app_tst_textfit" ]; then
  "$ROOT/scripts/install-deps.sh"
  BUILD="${1:-$ROOT/build}"
  "$ROOT/scripts/build.sh" "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  BUILD="$(cd "$BUILD" && pwd)"
fi
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "demo-views: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

SHOTS="$BUILD/shots"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$SHOTS" "$WORK/data" "$WORK/config" "$WORK/tmp" "$WORK/files"

echo "== recordings"
SYNTH="$BUILD/tools/fyk-synth"
"$SYNTH" --out "$WORK/files/hole.fyk" --version v20 --true-first-wave
"$SYNTH" --out "$WORK/files/bare.fyk" --version v20
"$SYNTH" --out "$WORK/files/hole400.fyk" --version v20 --points 400 --true-first-wave
"$SYNTH" --out "$WORK/files/mixed.fyk" --version v20 --dry 40 --true-first-wave
"$SYNTH" --out "$WORK/files/trench-xx.fyk" --version v20 --shape trench --trench-type 0 --true-first-wave
"$SYNTH" --out "$WORK/files/raw.fyk" --version raw16
"$SYNTH" --out "$WORK/files/long.fyk" --version raw14 --points 2000 --samples 4096
"$SYNTH" --out "$WORK/files/sediment.tcz" --version tcz --points 200

# The driver runs inside the X server: one program at a time, photographed once its window shows.
cat > "$WORK/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
BUILD="$1"; SHOTS="$2"; FILES="$3"
export FYK_DATA_DIR="$4/data/" FYK_CONFIG_DIR="$4/config/" TMPDIR="$4/tmp" FYK_AUTO_ANSWER_DIALOGS=1
pid=""
stop() { if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=""; fi; }
trap stop EXIT
# start <title pattern> <program> <args...>: waits until the window is mapped; WIN is its id.
start() {
  local pattern="$1"; shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  WIN=""
  for _ in $(seq 1 100); do
    WIN="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)"
    [ -n "$WIN" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "demo-views: $1 ended before showing a window"; exit 1; }
    sleep 0.2
  done
  [ -n "$WIN" ] || { echo "demo-views: no window matching '$pattern'"; exit 1; }
  xdotool windowactivate --sync "$WIN" 2>/dev/null || xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  sleep 1
}
shot() { import -window root "$SHOTS/$1.png"; echo "   $SHOTS/$1.png"; }
key() { xdotool key --window "$WIN" "$1"; sleep 0.5; }

echo "== the program on a generated hole"
start "成孔成槽" "$BUILD/app/FykAnalysis" "$FILES/hole.fyk"
shot main-window-hole
xdotool mousemove --window "$WIN" 25 12 click 1; sleep 0.7   # the File menu
shot main-window-menu
xdotool key Escape
stop

echo "== the section view's context menu: two depth points selected, the menu open, the range deleted"
# Menus are answered by the user here: the unattended answer would close them unchosen. The
# colour sections fill the upper part of the view (400 rows at one pixel each); each menu opens
# at the mouse, its first entry 14 px and its second 42 px below it, 删除 101 px.
start "成孔成槽" env -u FYK_AUTO_ANSWER_DIALOGS "$BUILD/app/FykAnalysis" "$FILES/hole400.fyk"
xdotool mousemove 400 250 click 3; sleep 0.6
xdotool mousemove 430 264 click 1; sleep 0.6      # 起点 on the X-X' section
xdotool mousemove 1000 330 click 3; sleep 0.6
xdotool mousemove 1030 372 click 1; sleep 0.6     # 终点 on the Y-Y' section
xdotool mousemove 700 300 click 3; sleep 0.8
shot 07-menu
xdotool mousemove 730 401 click 1; sleep 1        # 删除: the rows go, Save is enabled
shot 07-after-delete
stop

echo "== a hand correction of the first waves: before, after one pen stroke, after undo"
# The toolbar's 人工判读 and 撤销 buttons and the X half of the X-X' section at the 1920 x 1080
# screen of this run, with the window's own layout (focused waves off).
start "成孔成槽" "$BUILD/app/FykAnalysis" "$FILES/hole.fyk"
shot 17-hand-before
xdotool mousemove 1052 86 click 1; sleep 0.7
xdotool mousemove 400 260 mousedown 1; sleep 0.2
for y in $(seq 260 4 360); do xdotool mousemove 400 "$y"; sleep 0.03; done
xdotool mouseup 1; sleep 0.7
xdotool mousemove 1000 700; sleep 0.3
shot 17-hand-after
xdotool mousemove 1113 86 click 1; sleep 0.7
xdotool mousemove 1000 700; sleep 0.3
shot 17-hand-undone
stop

echo "== the Analysis menu on a hole without stored first waves: auto adjust, undo, smart adjust, zero all fronts"
# The menu 分析 opens under its title; its entries lie 28 px apart (自动判读 at y 92).
start "成孔成槽" "$BUILD/app/FykAnalysis" "$FILES/bare.fyk"
shot 17-bare
menu_entry() { xdotool mousemove 226 37 click 1; sleep 0.6; xdotool mousemove 264 "$1" click 1; sleep 1; xdotool mousemove 1000 700; sleep 0.3; }
menu_entry 92;  shot 17-auto-adjust          # 自动判读
xdotool mousemove 1113 86 click 1; sleep 0.7  # 撤销
menu_entry 120; shot 17-smart-adjust         # 增强自动判读
menu_entry 293; shot 17-zero-front-all       # 一键前端清零
stop

echo "== the hole page: wave list and focused waves of a generated hole"
# The focused waves are switched on by the stored view setting; the wave list is the first entry
# of the View menu (查看).
printf '[View]\nshowFocusWave=1\n' >> "$4/config/config.ini"
start "成孔成槽" "$BUILD/app/FykAnalysis" "$FILES/hole400.fyk"
xdotool key --window "$WIN" alt+v; sleep 0.7
xdotool key --window "$WIN" Return; sleep 1
shot 04-wavelist
# Three wheel notches down over the X-X' list, then a click on a row in the middle: the row turns
# red and the focused waves show that record with its depth.
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 60 / 100)) click --repeat 3 --delay 150 5; sleep 0.5
shot 04-wavelist-wheel
xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 60 / 100)) click 1; sleep 0.7
shot 04-wavelist-click
stop

echo "== the program on a generated sediment recording; a pick at mid depth"
start "成孔成槽" "$BUILD/app/FykAnalysis" "$FILES/sediment.tcz"
shot 11-sediment
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove --window "$WIN" $((WIDTH * 45 / 100)) $((HEIGHT * 55 / 100)) click 1; sleep 0.7
shot 11-sediment-picked
stop

echo "== the language picked with the mouse while config.ini takes no write"
# A folder in config.ini's place. 语言(L) is at 283, 38; its entry 英文 at 300, 92 lies over the
# toolbar, whose buttons the pointer then crosses: their tips show on the left of the status bar,
# the notice that the setting is not kept stays on its right.
mkdir -p "$4/config-unwritable/config.ini"
start "成孔成槽" env FYK_CONFIG_DIR="$4/config-unwritable/" "$BUILD/app/FykAnalysis" "$FILES/hole.fyk"
xdotool mousemove 283 38 click 1; sleep 0.8
xdotool mousemove 300 92 click 1; sleep 1
for x in $(seq 40 60 900); do xdotool mousemove "$x" 90; sleep 0.15; done
sleep 0.5
shot 18-language-not-kept-by-mouse
stop

echo "== views test window: wave list and rulers of generated recordings"
start "views demo" "$BUILD/tests/views_demo" "$FILES/hole.fyk"
shot views-ruler-hole
# Three wheel notches down over the X-X' list, then a click on its sixth row.
xdotool mousemove --window "$WIN" 300 300 click --repeat 3 --delay 150 5; sleep 0.5
shot views-wavelist-hole-wheel
xdotool mousemove --window "$WIN" 300 215 click 1; sleep 0.5
shot views-wavelist-hole-click
key 1; shot views-ruler-hole-xx
key 2; shot views-ruler-hole-yy
stop
start "views demo" "$BUILD/tests/views_demo" "$FILES/long.fyk"
shot views-wavelist-long
xdotool mousemove --window "$WIN" 300 300 click --repeat 10 --delay 50 5; sleep 0.5
shot views-wavelist-long-wheel
stop
start "views demo" "$BUILD/tests/views_demo" "$FILES/mixed.fyk"
shot views-ruler-mixed
stop
start "views demo" "$BUILD/tests/views_demo" "$FILES/trench-xx.fyk"
shot views-ruler-trench-xx
stop
DRIVE
chmod +x "$WORK/drive.sh"

echo "== screenshots"
xvfb-run -a -s "-screen 0 1920x1080x24" "$WORK/drive.sh" "$BUILD" "$SHOTS" "$WORK/files" "$WORK"

# Each page and dialog at 1366 x 768 in English, from the text-fit check (which also proves that
# no text in them is cut, overlapped or shortened): the hole page in every view with the result
# table and the gain panel, the sediment page, the project information and print content dialogs.
echo "== each page and dialog at 1366 x 768 in English"
mkdir -p "$WORK/fit/data" "$WORK/fit/config"
for kind in hole trench "square pile" mixed sediment; do
  FYK_TEXTFIT_SHOTS="$SHOTS/1366x768-en" FYK_DATA_DIR="$WORK/fit/data/" FYK_CONFIG_DIR="$WORK/fit/config/" \
    TMPDIR="$WORK/tmp" QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/app_tst_textfit" "everyTextFits:$kind 1366x768 f1.0 en_US" >/dev/null \
    || echo "demo-views: a text does not fit in the $kind pages (run tests/app_tst_textfit)"
done
ls "$SHOTS/1366x768-en"/*.png | sed 's/^/   /'

# The real window at 1366 x 768 in English: the hole page with the 3D model (the only view the
# offscreen check cannot draw) and the sediment page.
cat > "$WORK/drive-1366.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
BUILD="$1"; SHOTS="$2"; FILES="$3"
export FYK_DATA_DIR="$4/data1366/" FYK_CONFIG_DIR="$4/config1366/" TMPDIR="$4/tmp" FYK_AUTO_ANSWER_DIALOGS=1
mkdir -p "$FYK_DATA_DIR" "$FYK_CONFIG_DIR"
printf '[setting]\nlang=en_US\n[View]\nshowFocusWave=1\n' > "$FYK_CONFIG_DIR/config.ini"
for file in hole.fyk sediment.tcz; do
  "$BUILD/app/FykAnalysis" "$FILES/$file" >/dev/null 2>&1 &
  pid=$!
  WIN=""
  for _ in $(seq 1 100); do
    WIN="$(xdotool search --onlyvisible --name "Merivo" 2>/dev/null | head -n 1 || true)"
    [ -n "$WIN" ] && break
    sleep 0.2
  done
  if [ -n "$WIN" ]; then
    xdotool windowactivate --sync "$WIN" 2>/dev/null || true
    sleep 1
    import -window root "$SHOTS/1366x768-en-${file%%.*}.png"
    if [ "$file" = hole.fyk ]; then
      # The View menu (View(V) at 207, 38 on this screen) and its fourth entry, the 3D model; the
      # mouse over the model shows the section's figures beside the plan.
      xdotool mousemove 207 38 click 1; sleep 0.6
      xdotool mousemove 240 149 click 1; sleep 1.5
      eval "$(xdotool getwindowgeometry --shell "$WIN")"
      xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 45 / 100)); sleep 1
      import -window root "$SHOTS/1366x768-en-hole-3d.png"
      echo "   $SHOTS/1366x768-en-hole-3d.png"
    fi
    echo "   $SHOTS/1366x768-en-${file%%.*}.png"
  else
    echo "demo-views: no window for $file"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
DRIVE
chmod +x "$WORK/drive-1366.sh"
xvfb-run -a -s "-screen 0 1366x768x24" "$WORK/drive-1366.sh" "$BUILD" "$SHOTS" "$WORK/files" "$WORK"
echo "Screenshots are in $SHOTS"
