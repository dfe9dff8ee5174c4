#!/usr/bin/env bash
# The game in a real window on a virtual display, played with real mouse clicks at the
# buttons' screen positions: PLAY on the main menu, the first level's tile, the
# objective card's Start, "Truck",
# then Escape (the pause panel). The run ends after its --seconds and prints its state,
# which is checked; with SHOTS_DIR, a screenshot of the display after each step.
# Usage: window_play.sh HALVARO [SHOTS_DIR]
set -u
game=$1
shots=${2:-}
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Where each button sits, from the same layout the window draws and touches.
where() {  # SCENE BUTTON-PATH [BUTTON TAPPED FIRST] -> "X Y"
  if [ -n "${3:-}" ]; then printf '0.02 click %s\n' "$3"; else echo "# nothing first"; fi > "$data/first.txt"
  "$game" --headless --data-dir "$data" --scene "$1" --script "$data/first.txt" --seconds 0.2 --size 1280x720 \
    --print-buttons 2>/dev/null | awk -v p="$2" '$1 == "button" && $2 == p { print $4, $5 }'
}
play=$(where MainMenu MenuCanvas/Play)
tile=$(where MenuNiveles LevelCanvas/Levels/Level1)
start=$(where Level1 ObjectiveCard/Box/Start)
truck=$(where Level1 Hud/SelectTruck ObjectiveCard/Box/Start)
for v in "$play" "$tile" "$start" "$truck"; do [ -n "$v" ] || { echo "a button was not found on screen"; exit 1; }; done
export game data shots play tile start truck
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  snap() { [ -n "$shots" ] && import -window root "$shots/$1.png"; }
  "$game" --data-dir "$data" --size 1280x720 --seconds 16 --print MenuSceneSym.canvasTruck.enabled \
    --print Panels/PausePanel:active > "$data/out.log" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name "^Halvaro$" | head -n 1)
  [ -n "$win" ] || { echo "no window appeared"; kill $pid; exit 1; }
  click() { xdotool mousemove --window "$win" $1 $2; sleep 0.2; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }
  sleep 1.5; snap 1-main-menu
  click $play;  sleep 1.5; snap 2-level-menu
  click $tile;  sleep 2.5; snap 3-objective-card
  click $start; sleep 1.5; snap 3-level
  click $truck; sleep 2.5; snap 4-truck
  xdotool keydown Escape; sleep 0.3; xdotool keyup Escape; sleep 1; snap 5-paused
  kill -0 $pid || { echo "the game stopped by itself"; cat "$data/out.log"; exit 1; }
  wait $pid; rc=$?  # the run ends after its --seconds and prints its state
  cat "$data/out.log"
  grep -q "MenuSceneSym.canvasTruck.enabled = true" "$data/out.log" || { echo "the clicks did not reach the truck"; exit 1; }
  grep -q "Panels/PausePanel:active = true" "$data/out.log" || { echo "Escape did not pause the level"; exit 1; }
  echo "played to the paused level with real clicks; status $rc"; exit $rc
'
