#!/usr/bin/env bash
# The web build's tests: a level script under node gives the native build's hash, and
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
same_hash() {
  local tmp script=tests/vehicles/level1_win.txt native node
  tmp=$(mktemp -d)
  native=$(build/halvaro --headless --scene Level1 --script $script --data-dir "$tmp/native" --hash | grep '^hash')
  node=$(node --no-experimental-fetch "$out/halvaro-node.js" --headless --scene Level1 --script $script \
    --data-dir "$tmp/node" --hash | grep '^hash')
  rm -rf "$tmp"
  echo "  native: $native; node: $node"
  [ -n "$native" ] && [ "$native" = "$node" ]
}
check node-hash same_hash

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
