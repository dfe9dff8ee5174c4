#!/usr/bin/env bash
# The stored level progress across separate runs of the game, as the level menu shows
# it: after ResetLvl exactly level 0 is unlocked; after IncreaseLvl in a level whose
# levelNumber is 2, levels 0..2 are. Usage: progress.sh HALVARO_BINARY
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scenes" "$work/data"
for f in "$here"/../../scenes/*.json "$here"/scenes/*.json; do ln -s "$f" "$work/scenes/"; done
ln -s "$here/../../scenes/prefabs" "$work/scenes/prefabs"

run() { "$game" --headless --scenes "$work/scenes" --data-dir "$work/data" "$@" 2>/dev/null; }
menu() {
  local prints=()
  for i in 1 2 3 4 5; do
    prints+=(--print "LevelCanvas/Levels/Level$i:Button.interactable" --print "LevelCanvas/Levels/Level$i/Lock:activeSelf")
  done
  run --scene MenuNiveles --frames 2 "${prints[@]}"
}
expect_menu() {  # one letter per level button: U unlocked (no lock mark), L locked (lock mark)
  local got="" lines
  mapfile -t lines < <(menu)
  for ((i = 0; i < 10; i += 2)); do
    if [[ "${lines[i]}" == *"= true" && "${lines[i + 1]}" == *"= false" ]]; then got+="U"
    elif [[ "${lines[i]}" == *"= false" && "${lines[i + 1]}" == *"= true" ]]; then got+="L"
    else got+="?"; fi
  done
  if [[ "$got" != "$1" ]]; then
    echo "after $2: level menu shows $got, expected $1" >&2
    printf '%s\n' "${lines[@]}" >&2
    exit 1
  fi
  echo "after $2: $got"
}

echo "0 call LevelsManagment.ResetLvl" > "$work/reset.txt"
echo "0 call LevelsManagment.IncreaseLvl" > "$work/increase.txt"

run --scene MenuNiveles --script "$work/reset.txt"
expect_menu ULLLL "ResetLvl"
run --scene LevelThree --script "$work/increase.txt"
expect_menu UUULL "IncreaseLvl with levelNumber 2"
run --scene Level1 --script "$work/increase.txt"   # levelNumber 1: the stored 2 stays
expect_menu UUULL "IncreaseLvl with levelNumber 1"
