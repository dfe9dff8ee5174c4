#!/usr/bin/env bash
# Crash-safe progress: starts the game storing level progress over and over (level 3
# won, progress reset, won again...) and kills it with SIGKILL at a random moment, N
# times. After every kill the stored file must hold the old or the new value, whole,
# and load without a warning.
#   tools/kill-trials.sh [TRIALS] [GAME]      (default 300 trials, build/halvaro)
#   tools/kill-trials.sh --long               1000 trials
set -uo pipefail
cd "$(dirname "$0")/.."
trials=${1:-300}
[ "$trials" = "--long" ] && trials=1000
game=${2:-build/halvaro}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/store.txt
awk 'BEGIN { for (f = 0; f < 600; f += 2)
  printf "%.4f call LevelsManagment.IncreaseLvl\n%.4f call LevelsManagment.ResetLvl\n", f / 60, (f + 1) / 60 }' > "$script"
# The file as the game would read it: one key, 0 (reset) or 3 (level 3 won); absent
# only when the kill came before the first save.
check() {
  python3 - "$1" <<'PY'
import json, sys, os
path = sys.argv[1]
if not os.path.exists(path):
    sys.exit(0)
text = open(path).read()
try:
    j = json.loads(text)
except ValueError:
    sys.exit("torn file: %r" % text[:200])
if j not in ({"CurrentLvlMaxKey": 0}, {"CurrentLvlMaxKey": 3}):
    sys.exit("neither old nor new value: %r" % text[:200])
PY
}
bad=0 saved=0
for ((t = 1; t <= trials; ++t)); do
  data=$work/data$t
  "$game" --headless --scene Level3 --script "$script" --data-dir "$data" >/dev/null 2>"$work/err" &
  pid=$!
  sleep "$(awk -v s=$RANDOM 'BEGIN { srand(s); printf "%.3f", 0.05 + rand() * 0.6 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! why=$(check "$data/prefs.json" 2>&1); then
    echo "trial $t: $why"; bad=$((bad + 1)); continue
  fi
  [ -f "$data/prefs.json" ] && saved=$((saved + 1))
  ls "$data" 2>/dev/null | grep -q corrupt && { echo "trial $t: a .corrupt copy was made"; bad=$((bad + 1)); continue; }
  # The survivor loads without a warning.
  out=$("$game" --headless --scene Level3 --frames 1 --data-dir "$data" 2>&1 >/dev/null)
  if [[ $out == *"stored settings"* ]]; then echo "trial $t: $out"; bad=$((bad + 1)); fi
  rm -rf "$data"
done
echo "kill -9 trials: $trials, $saved killed after a save, $bad failed"
[ $bad -eq 0 ]
