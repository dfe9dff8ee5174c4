#!/usr/bin/env bash
# A data folder the game cannot write to (full, read-only, or not a folder at all):
# one clear warning with the reason, and the game goes on with the progress it has.
# Usage: data_folder.sh HALVARO_BINARY
set -uo pipefail
game=$1
work=$(mktemp -d)
cleanup() { mountpoint -q "$work/mnt" 2>/dev/null && umount "$work/mnt"; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
printf '0.1 call LevelsManagment.IncreaseLvl\n0.2 call LevelsManagment.IncreaseLvl\n0.3 call LevelsManagment.ResetLvl\n0.4 call LevelsManagment.IncreaseLvl\n0.5 expect LevelsManagment.CurrentLvlMax 3\n' > "$work/s.txt"

play() {  # data dir, the reason the warning must give
  out=$("$game" --headless --scene Level3 --script "$work/s.txt" --data-dir "$1" 2>&1); rc=$?
  [ $rc -eq 0 ] || fail "$2: the game did not go on (status $rc): $out"
  n=$(grep -c "could not be saved" <<<"$out")
  [ "$n" -eq 1 ] || fail "$2: $n warnings, not one: $out"
  [[ $out == *"$2"* ]] || fail "no reason \"$2\" given: $out"
  echo "refused: $(grep "could not be saved" <<<"$out")"
}

# Not a folder: works everywhere.
touch "$work/file"
play "$work/file/halvaro" "Not a directory"

# A full and a read-only filesystem, where this machine lets us mount one.
mkdir -p "$work/mnt"
if mount -t tmpfs -o size=16k tmpfs "$work/mnt" 2>/dev/null; then
  mkdir "$work/mnt/data"
  head -c 1M /dev/zero > "$work/mnt/filler" 2>/dev/null
  play "$work/mnt/data" "No space left on device"
  rm -f "$work/mnt/filler"
  mount -o remount,ro "$work/mnt" && play "$work/mnt/data" "Read-only file system"
else
  echo "skipped: no tmpfs can be mounted here"
fi
echo ok
