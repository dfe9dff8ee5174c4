#!/usr/bin/env bash
# Replays from the command line: the first level's win recorded and played back to the
# same hash, the run kept in the data folder's replays/, the stored progress untouched
# by a playback, and replays of changed scenes, corrupt or cut short, refused with the
# file and the place. Usage: replay.sh HALVARO_BINARY
set -uo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
hash_of() { grep '^hash = ' <<<"$1" || true; }

# The scenes, linked one by one so that one of them can be changed below.
mkdir -p "$work/scenes"
for f in "$root"/scenes/*.json; do ln -s "$f" "$work/scenes/"; done
ln -s "$root/scenes/prefabs" "$work/scenes/prefabs"
run() { "$game" --headless --scenes "$work/scenes" "$@" 2>&1; }

# Recorded, then played back in another process: the same hash.
a=$(run --scene Level1 --script "$root/tests/levels/level1_win.txt" --record "$work/r.rpl" --hash --data-dir "$work/d1") ||
  fail "the recorded run exited $?: $a"
b=$(run --replay "$work/r.rpl" --hash --data-dir "$work/d2") || fail "the playback exited $?: $b"
[ -n "$(hash_of "$a")" ] && [ "$(hash_of "$a")" = "$(hash_of "$b")" ] || fail "hashes differ: $(hash_of "$a") vs $(hash_of "$b")"
echo "recorded and played back: $(hash_of "$a")"

# A playback wins the level again but leaves the stored progress as it is.
echo '{ "CurrentLvlMaxKey": 4 }' > "$work/d1/prefs.json"
before=$(md5sum < "$work/d1/prefs.json")
c=$(run --replay "$work/r.rpl" --hash --data-dir "$work/d1") || fail "the playback exited $?: $c"
[ "$(hash_of "$c")" = "$(hash_of "$a")" ] || fail "the stored progress changed the playback: $(hash_of "$c")"
[ "$(md5sum < "$work/d1/prefs.json")" = "$before" ] || fail "a playback wrote the stored progress"

# Without --record, each level run is kept in replays/, and plays back the same.
d=$(run --scene Level1 --seconds 3 --hash --data-dir "$work/d3") || fail "a plain run exited $?"
kept=("$work"/d3/replays/*.rpl)
[ ${#kept[@]} -eq 1 ] && [ -f "${kept[0]}" ] || fail "no replay kept in replays/: ${kept[*]}"
e=$(run --replay "${kept[0]}" --hash --data-dir "$work/d4") || fail "the kept replay exited $?: $e"
[ "$(hash_of "$d")" = "$(hash_of "$e")" ] || fail "the kept replay drifted: $(hash_of "$d") vs $(hash_of "$e")"

# The soak's random input, recorded, plays back too: every key it holds has a name in the file.
f=$(run --scene Level1 --random-input 7 --seconds 3 --record "$work/random.rpl" --hash --data-dir "$work/d6") ||
  fail "the random run exited $?"
g=$(run --replay "$work/random.rpl" --hash --data-dir "$work/d7") || fail "the random run's replay exited $?: $g"
[ "$(hash_of "$f")" = "$(hash_of "$g")" ] || fail "the random run drifted: $(hash_of "$f") vs $(hash_of "$g")"

# Refusals: each names the file and what differs or where it breaks, with status 4.
refused() {  # refused REPLAY WANTED-TEXT WHAT
  local out rc
  out=$(run --replay "$1" --hash --data-dir "$work/d5"); rc=$?
  [ $rc -eq 4 ] || fail "$3: exited $rc, not 4: $out"
  [[ $out == *"$1"* && $out == *"$2"* ]] || fail "$3: the message lacks \"$2\": $out"
  [[ $out != *"hash = "* ]] || fail "$3: it ran anyway"
  echo "refused, $3: ${out##*halvaro: }"
}
size=$(stat -c %s "$work/r.rpl")
head -c $((size / 2)) "$work/r.rpl" > "$work/cut.rpl"
refused "$work/cut.rpl" "truncated at byte $((size / 2))" "cut in half"
line=$(grep -n 'VertiManejoTr=0.6' "$work/r.rpl" | cut -d: -f1)
sed "${line}s/0.6/0.7/" "$work/r.rpl" > "$work/bad.rpl"
refused "$work/bad.rpl" "line $line (byte" "a changed value"
rm "$work/scenes/Level1.json"
sed 's/"Level complete!"/"Level done!"/' "$root/scenes/Level1.json" > "$work/scenes/Level1.json"
refused "$work/r.rpl" "Level1.json" "a changed scene"
[ -z "$(ls "$work/d5" 2>/dev/null)" ] || fail "a refused replay left files in the data folder: $(ls "$work/d5")"
echo ok
