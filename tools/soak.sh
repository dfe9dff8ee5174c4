#!/usr/bin/env bash
# Soak: plays every scene headless with random input (touches, clicks, keys, sticks)
# for a stretch of game time, under the sanitizer build. A scene fails when the game
# stops with a sanitizer report or a non-finite position, logs an error, or leaks: a scene
# loaded again must not hold more than 5% (and 128 kB) more heap than before (see
# heap_growth).
#   tools/soak.sh [SECONDS] [GAME]   (default 120 s a scene, build-sanitize/halvaro)
#   SOAK_SEED=N picks the random input (default: new each run, printed); SOAK_JOBS=N
#   scenes at once (default 2).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
game=${2:-build-sanitize/halvaro}
seed=${SOAK_SEED:-$(( (RANDOM << 15) | RANDOM ))}
jobs=${SOAK_JOBS:-2}
source tools/sanitizer-env.sh
export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"  # a small quarantine: memory reads as the game's own
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "soak: $seconds s of game time a scene, seed $seed, $game"

soak_one() {  # scene
  local scene=$1 out=$work/$1.out err=$work/$1.err rc=0
  local start=$SECONDS
  "$game" --headless --scene "$scene" --random-input "$seed" --seconds "$seconds" --data-dir "$work/data-$scene" \
    >"$out" 2>"$err" || rc=$?
  local at60 end why=""
  at60=$(sed -n 's/^peak memory at 60 s: \([0-9]*\) kB/\1/p' "$out")
  end=$(sed -n 's/^peak memory at the end: \([0-9]*\) kB/\1/p' "$out")
  if [ $rc -ne 0 ]; then why="exit status $rc: $(grep -m3 -E 'ERROR|runtime error|not finite|halvaro:' "$err")"
  elif grep -q "error" "$err"; then why="errors in the log: $(grep -m3 error "$err")"
  else why=$(heap_growth "$out")
  fi
  if [ -n "$why" ]; then
    echo "FAIL $scene (seed $seed): $why"
    return 1
  fi
  echo "ok   $scene: $((SECONDS - start)) s, peak memory ${at60:-?} kB at 60 s, $end kB at the end"
}
# "heap at T s in SCENE: N kB" lines -> the first growth past the bound, or nothing. The
# first load of a scene fills the asset caches: visits are compared only with visits of
# the same scene since the last first load of any scene.
heap_growth() {
  awk '/^heap at / {
      s = $6; sub(/:$/, "", s)
      if (!(s in seen)) { seen[s] = 1; split("", ref) }
      if (!(s in ref)) { ref[s] = $7; at[s] = $3; next }
      if ($7 > ref[s] * 1.05 + 128) {
        printf "heap in %s grew from %d kB at %d s to %d kB at %d s\n", s, ref[s], at[s], $7, $3
        exit
      }
    }' "$1"
}
export -f soak_one heap_growth
export game seconds seed work

ls scenes/*.json | xargs -n1 basename | sed 's/\.json$//' |
  xargs -P "$jobs" -I{} bash -c 'soak_one {}' > "$work/report"
status=0
sort "$work/report"
grep -q "^FAIL" "$work/report" && status=1
[ "$(grep -c . "$work/report")" -eq "$(ls scenes/*.json | wc -l)" ] || { echo "soak: a scene gave no report"; status=1; }
exit $status
