#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window where a
# display exists, otherwise headless, writing a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
# A first configure leaves the tests and benchmarks out (./test.sh turns them on).
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DHALVARO_BUILD_TESTS=OFF -DHALVARO_BUILD_BENCH=OFF >/dev/null
else
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build --target halvaro  # the game only: ./test.sh builds the tests
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/halvaro "$@"
fi
echo "halvaro: no display; running headless"
exec build/halvaro --headless --scene Level1 --script tests/scripts/run_demo.txt --screenshot build/screenshot.png "$@"
