#!/usr/bin/env bash
# Command-line checks of the game binary: cli_tests.sh CASE HALVARO TESTDIR
set -u
case_=$1 bin=$2 here=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_DATA_HOME=$tmp/data

case $case_ in
hash)
  a=$("$bin" --headless --scene Sandbox --seconds 5 --hash) || fail "run 1 exited $?"
  b=$("$bin" --headless --scene Sandbox --seconds 5 --hash) || fail "run 2 exited $?"
  echo "$a"
  [ "$a" = "$b" ] || fail "hash differs: $a vs $b"
  c=$("$bin" --headless --scene Sandbox --seconds 4 --hash)
  [ "$a" != "$c" ] || fail "the hash does not change with the state"
  ;;
refuse)
  mkdir -p "$tmp/scenes"
  echo '{ "objects": [ { "name": "A", "components": [ { "type": "Spinner", "degreesPerSecnd": 4 } ] } ] }' > "$tmp/scenes/Bad.json"
  out=$("$bin" --headless --scenes "$tmp/scenes" --scene Bad 2>&1); rc=$?
  [ $rc -ne 0 ] || fail "a bad scene exited 0"
  [[ $out == *Bad.json* && $out == *degreesPerSecnd* ]] || fail "message lacks file or field: $out"
  out=$("$bin" --headless --scene ../x 2>&1); rc=$?
  [ $rc -ne 0 ] || fail "--scene ../x exited 0"
  [[ $out == *refused* ]] || fail "no refusal: $out"
  out=$("$bin" --frobnicate 2>&1); [ $? -ne 0 ] || fail "an unknown option exited 0"
  # Run lengths and frame times that would never end or convert to nonsense.
  for args in "--seconds inf" "--seconds nan" "--seconds 1e300" "--frames 1e30" "--frames 2.5" "--dt nan" \
              "--dt 0" "--dt 1e-300" "--seconds -1"; do
    out=$(timeout 10 "$bin" --headless --scene Sandbox $args 2>&1); rc=$?
    [ $rc -eq 1 ] || fail "$args exited $rc: $out"
    [[ $out == *"${args%% *}"* ]] || fail "$args: the message does not name the option: $out"
  done
  out=$("$bin" --headless --scene "" 2>&1); rc=$?
  [ $rc -eq 1 ] || fail "--scene \"\" exited $rc: $out"
  [[ $out == *"--scene needs a scene name"* ]] || fail "--scene \"\": $out"
  "$bin" --help | grep -q -- "--script" || fail "--help lacks --script"
  ;;
script)
  "$bin" --headless --scene Sandbox --script "$here/sandbox_script.txt" --print Counter.count > "$tmp/out" 2>&1 ||
    { cat "$tmp/out"; fail "the script failed"; }
  grep -q "Counter.count = 2" "$tmp/out" || { cat "$tmp/out"; fail "two clicks expected"; }
  # Taps on a hidden button and on one under a card are refused, naming the line.
  for case in "Hud/Secret:is not shown" "Hud/Behind:is covered by \"Hud/Card\""; do
    printf '0.1 click %s\n' "${case%%:*}" > "$tmp/tap.txt"
    out=$("$bin" --headless --scene Sandbox --script "$tmp/tap.txt" 2>&1); rc=$?
    [ $rc -eq 3 ] || fail "a refused tap exited $rc: $out"
    [[ $out == *"tap.txt:1: "*"${case#*:}"* ]] || fail "unclear refusal: $out"
  done
  # --watch prints the state as the run goes: a block at 0.5 s and one at 1 s, before the end.
  "$bin" --headless --scene Sandbox --script "$here/sandbox_script.txt" --seconds 1.2 --watch 0.5 \
    --print Counter.count > "$tmp/watch" 2>&1 || { cat "$tmp/watch"; fail "the watched run failed"; }
  [ "$(grep -c '^watch Sandbox ' "$tmp/watch")" = 2 ] && [ "$(grep -c '^end$' "$tmp/watch")" = 2 ] ||
    { cat "$tmp/watch"; fail "two watch blocks expected in 1.2 s at 0.5 s"; }
  printf '0.1 call Counter.Increment\n0.2 expect Counter.count 1\n' > "$tmp/ok.txt"
  "$bin" --headless --scene Sandbox --script "$tmp/ok.txt" >/dev/null 2>&1 || fail "call/expect failed"
  printf '0.1 expect Counter.count 5\n' > "$tmp/bad.txt"
  out=$("$bin" --headless --scene Sandbox --script "$tmp/bad.txt" 2>&1); [ $? -ne 0 ] || fail "an unmet expectation exited 0"
  [[ $out == *"expected Counter.count = 5, got 0"* ]] || fail "unclear expectation message: $out"
  ;;
installed)
  # Installed into a folder of its own, the game runs from anywhere on the files beside
  # it, as the build tree's does; a lone binary runs on a folder named by --assets.
  "${CMAKE:-cmake}" --install "$(dirname "$bin")" --prefix "$tmp/game" >/dev/null || fail "install failed"
  run() { (cd "$tmp" && "$@" --headless --scene Level1 --frames 30 --hash --data-dir "$tmp/d$RANDOM" 2>&1); }
  built=$(run "$bin" | grep '^hash') || fail "the build tree's game did not run"
  out=$(run "$tmp/game/halvaro") || fail "the installed game did not run: $out"
  [[ $out == *"$built"* ]] || fail "installed: ${out} (built: $built)"
  mkdir "$tmp/alone" && cp "$bin" "$tmp/alone/"
  out=$(run "$tmp/alone/halvaro"); [ $? -ne 0 ] || fail "a binary without its files ran: $out"
  out=$(run "$tmp/alone/halvaro" --assets "$tmp/game") || fail "--assets: $out"
  [[ $out == *"$built"* ]] || fail "--assets: ${out} (built: $built)"
  out=$("$bin" --assets "$tmp/nowhere" 2>&1); [ $? -eq 1 ] || fail "a missing --assets folder was taken"
  [[ $out == *"--assets"*nowhere* ]] || fail "unclear --assets refusal: $out"
  ;;
esac
echo ok
