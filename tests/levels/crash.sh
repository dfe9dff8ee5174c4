#!/usr/bin/env bash
# Each machine driven into a "Choque" obstacle in each level: the run goes on (exit 0),
# the loss panel shows and stays, and its Retry button starts the level afresh.
# Usage: crash.sh HALVARO SCENE   (cases below: machine button, throttle, steering axis and value)
set -u
game=$1
scene=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $scene: $*"; exit 1; }
# scene  button  throttle-axis  steer-axis  steer  seconds-of-driving
cases="
Level1 OnClick_Crane_Compact VertiManejo HoriManejo 0 12
Level1 OnClick_Truck VertiManejoTr HoriManejoTr -0.15 13
Level2 OnClick_Crane_Compact VertiManejo HoriManejo 0 12
Level2 OnClick_Truck VertiManejoTr HoriManejoTr -0.1 12
Level3 OnClick_Crane_Compact VertiManejo HoriManejo 0 12
Level3 OnClick_Truck VertiManejoTr HoriManejoTr 0.1 12
Level4 OnClick_Crane_Compact VertiManejo HoriManejo 0 12
Level4 OnClick_Truck VertiManejoTr HoriManejoTr 0.1 13
Level5 OnClick_Crane_Compact VertiManejo HoriManejo 0.1 15
Level5 OnClick_Truck VertiManejoTr HoriManejoTr -0.1 12
"
ran=0
while read -r s button throttle steer value seconds; do
  [ "$s" = "$scene" ] || continue
  end=$(awk -v s="$seconds" 'BEGIN { print 1.5 + s }')
  cat > "$data/crash.txt" <<SCRIPT
0.02 click ObjectiveCard/Box/Start
0.1 click $button
1.5 axis $throttle 1
1.5 axis $steer $value
$end expect Panels/LostPanel:active true
$end expect Panels/WinPanel:active false
$end click Panels/LostPanel/Box/Retry
$(awk -v e="$end" 'BEGIN { print e + 0.5 }') expect Panels/LostPanel:active false
$(awk -v e="$end" 'BEGIN { print e + 0.5 }') expect MenuSceneSym.ifStart_Bool_Compact true
SCRIPT
  out=$("$game" --headless --data-dir "$data" --scene "$scene" --script "$data/crash.txt" 2>&1) ||
    fail "$button: exit $?: $out"
  ran=$((ran + 1))
done <<< "$cases"
[ $ran -eq 2 ] || fail "expected both machines to be tried, ran $ran"
echo ok
