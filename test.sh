#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./test.sh             the normal tree, build/
#   ./test.sh --sanitize  a second tree, build-sanitize/, built with clang under
#                         AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer,
#                         asserts kept; any report fails the test that made it. The fuzz
#                         targets (tools/fuzz.sh) are built in this tree.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
# Both trees build everything, every warning an error, as unity builds (a batch of
# sources a compiler run: about 40% less build time on 2 cores).
checked="-DHALVARO_BUILD_TESTS=ON -DHALVARO_BUILD_BENCH=ON -DHALVARO_WERROR=ON -DCMAKE_UNITY_BUILD=ON"
if [ "${1:-}" = "--sanitize" ]; then
  source tools/sanitizer-env.sh
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DHALVARO_SANITIZE=ON $checked >/dev/null
  cmake --build build-sanitize
  cd build-sanitize && LD_PRELOAD="$gl_driver" ctest --output-on-failure -j "$(nproc)" --timeout 600
else
  cmake -S . -B build -G Ninja $checked >/dev/null
  cmake --build build
  cd build && ctest --output-on-failure -j "$(nproc)"
fi
