#!/usr/bin/env bash
# The game in a browser (WebAssembly, Debian's emscripten), built into build-web/.
#   ./web.sh          installs what is missing, builds, and serves the game on 127.0.0.1
#   ./web.sh build    installs what is missing and builds only
#   ./web.sh test     builds, then runs the browser tests in headless Chromium and the
#                     headless-script check under node against the native build
# The desktop build (build/) and its tests are left alone.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-serve}
case "$mode" in serve|build|test) ;; *) echo "usage: ./web.sh [build|serve|test]" >&2; exit 1 ;; esac
out=build-web
mkdir -p "$out"

tools/web/install-deps.sh "$out"
# Offline: emscripten's own node modules, and no fetch() of node's.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}
tools/web/build-deps.sh "$out"

if [ ! -f "$out/build.ninja" ]; then
  emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
fi
cmake --build "$out" -j "${HALVARO_JOBS:-4}" --target halvaro halvaro-node

sizes() {
  for f in halvaro.wasm halvaro.data halvaro.js halvaro.html; do
    printf '  %-13s %8d bytes, gzip %8d\n' "$f" "$(stat -c %s "$out/$f")" "$(stat -c %s "$out/$f.gz")"
  done
}

case "$mode" in
  build)
    echo "halvaro: web game built in $out/halvaro.html"
    sizes
    ;;
  serve)
    sizes
    exec node tools/web/serve.js "$out" "${PORT:-8080}"
    ;;
  test)
    sizes
    exec tools/web/test.sh "$out"
    ;;
esac
