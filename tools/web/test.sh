#!/usr/bin/env bash
# The web build's tests: a level script under node ends in the native build's state, and
# the browser tests in headless Chromium (tools/web/browser-test.js).
# Usage: tools/web/test.sh BUILD_WEB_DIR (after ./web.sh build)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-web}
passed=0 failed=0
check() {  # name, command...
  local name=$1; shift
  if "$@"; then echo "web test $name: passed"; passed=$((passed + 1)); else echo "web test $name: FAILED"; failed=$((failed + 1)); fi
}

# The native game, for the hash to compare with (built as ./run.sh builds it).
if [ ! -x build/halvaro ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target halvaro
fi
# The towing run under node ends where it ends natively: the machines' poses and the
# level's state, to six figures. (The whole-scene hash is printed but may differ: the
# browser's sine and cosine can round a last bit apart from the desktop's, and a wheel's
# drawn spin shows it.)
same_state() {
  local tmp script=tests/levels/no_win_empty_trailer.txt native node
  local args=(--headless --scene Level1 --script $script --hash --print Truck:position --print Truck:rotation
    --print Trailer:position --print Trailer:rotation --print Trailer:ZKTTrailer.connected_Bool
    --print Crate:position --print Panels/WinPanel:active)
  tmp=$(mktemp -d)
  native=$(build/halvaro "${args[@]}" --data-dir "$tmp/native" 2>/dev/null)
  node=$(node --no-experimental-fetch "$out/halvaro-node.js" "${args[@]}" --data-dir "$tmp/node" 2>/dev/null)
  rm -rf "$tmp"
  echo "  native: $(grep '^hash' <<<"$native"); node: $(grep '^hash' <<<"$node")"
  diff <(grep -v '^hash' <<<"$native") <(grep -v '^hash' <<<"$node") && grep -q "Truck:position" <<<"$native"
}
check node-state same_state

# The browser tests: their own steps, screenshots and figures in $out/browser-test.
browser() {
  NODE_PATH="$out/node/node_modules" timeout 900 node tools/web/browser-test.js "$out" "$out/browser-test" |
    tee "$out/browser-test.log" | grep -v '^[0-9]* passed'
  local status=${PIPESTATUS[0]}
  local line; line=$(grep '^[0-9]* passed, [0-9]* failed' "$out/browser-test.log" | tail -1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return 1; fi
  passed=$((passed + ${line%% passed*}))
  local f=${line#*passed, }; failed=$((failed + ${f%% failed*}))
  return "$status"
}
browser || true
echo "screenshots and figures in $out/browser-test"

# For comparison, the native game's frame time on the same level and pixels, drawn
# headless with the same multisampling (a figure, not a test: the machines differ).
native_frame_ms() {
  local t0 t1 t2
  run() { build/halvaro --headless --scene Level1 --size 1688x780 --draw-every-frame --msaa 4 --frames "$1" \
    --data-dir "$(mktemp -d)" >/dev/null 2>&1; }
  t0=$(date +%s%N); run 10 || return 0; t1=$(date +%s%N); run 60 || return 0; t2=$(date +%s%N)
  echo "native Level1 frame time at 1688x780: $(( ((t2 - t1) - (t1 - t0)) / 50 / 1000 )) us a frame"
}
native_frame_ms

echo "web: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
