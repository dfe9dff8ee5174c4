#!/usr/bin/env bash
# On every screen shape the game is made for (a 2:1 phone, a 20:9 phone, a 16:9 monitor,
# a 4:3 tablet), no button or on-screen control that is shown is covered by another
# element or off the screen: the menus, and a level with each machine in use.
# Usage: hud_layout.sh HALVARO
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '0.02 click ObjectiveCard/Box/Start\n0.1 click Hud/SelectTruck\n' > "$data/truck.txt"
printf '0.02 click ObjectiveCard/Box/Start\n0.1 click Hud/SelectCarrier\n1.5 press PanelGrua\n1.6 release PanelGrua\n' \
  > "$data/crane.txt"
echo "# nothing" > "$data/none.txt"
failed=0
check() {  # SIZE SCENE SCRIPT SECONDS
  local out
  out=$("$game" --headless --data-dir "$data" --scene "$2" --script "$data/$3" --seconds "$4" --size "$1" \
    --print-buttons 2>&1) || { echo "$2 at $1 with $3 did not run:"; echo "$out"; failed=1; return; }
  if ! grep -q "^button\|^control" <<<"$out"; then echo "$2 at $1: nothing to press"; failed=1; fi
  if grep -E "covered|hidden under|off the screen" <<<"$out"; then echo "  ($2 at $1 with $3)"; failed=1; fi
}
for size in 800x400 2400x1080 1280x720 1024x768; do
  check $size MainMenu none.txt 0.5
  check $size MenuNiveles none.txt 0.5
  for n in 1 2 3 4 5; do
    check $size Level$n truck.txt 3
    check $size Level$n crane.txt 4
  done
done
[ $failed -eq 0 ] && echo "every shown button can be pressed on every screen shape"
exit $failed
