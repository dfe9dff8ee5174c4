#!/usr/bin/env bash
# Compiles the web build's third-party code with emcc, once, into the build tree:
# Bullet (its own CMake, ~90 s on 2 cores), Dear ImGui's core and the stb parts the
# engine uses (stb_image, stb_image_write, stb_truetype). A rerun only checks.
# Usage: tools/web/build-deps.sh BUILD_DIR (sources under BUILD_DIR/src)
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
src="$build/src"
bullet_src=$(ls -d "$src"/bullet-[0-9]*/ | head -1)
imgui_src=$(ls -d "$src"/imgui-[0-9]*/ | head -1)
deps="$build/deps"
mkdir -p "$deps/lib" "$deps/include"

if [ ! -f "$build/bullet-build/build.ninja" ]; then
  emcmake cmake -S "$bullet_src" -B "$build/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
fi
cmake --build "$build/bullet-build" -j "${HALVARO_JOBS:-4}" \
  --target BulletDynamics BulletCollision LinearMath BulletSoftBody | grep -v "^\[" || true

# The header-only libraries, each in a folder of its own (never all of /usr/include,
# whose C headers are the desktop's and not emscripten's).
for dir in glm nlohmann stb; do
  ln -sfn "/usr/include/$dir" "$deps/include/$dir"
done
# The engine's CMake finds Bullet's and ImGui's headers through these two links.
ln -sfn "${bullet_src%/}" "$deps/bullet-src"
ln -sfn "${imgui_src%/}" "$deps/imgui-src"

compile_lib() {  # name, flags..., -- sources...
  local name=$1; shift
  local flags=() objs=()
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  local lib="$deps/lib/lib$name.a" stale=0
  for s in "$@"; do [ "$s" -nt "$lib" ] && stale=1; done
  [ -f "$lib" ] && [ $stale -eq 0 ] && return
  echo "halvaro: compiling $name for the web"
  mkdir -p "$deps/obj/$name"
  for s in "$@"; do
    local o="$deps/obj/$name/$(basename "$s").o"
    em++ -O2 "${flags[@]}" -c "$s" -o "$o" &
    objs+=("$o")
  done
  wait
  rm -f "$lib"
  emar rcs "$lib" "${objs[@]}"
}

compile_lib imgui -I"$imgui_src" -- \
  "$imgui_src/imgui.cpp" "$imgui_src/imgui_draw.cpp" "$imgui_src/imgui_tables.cpp" "$imgui_src/imgui_widgets.cpp"

stb_impl="$deps/obj/stb_impl.c"
mkdir -p "$deps/obj"
if [ ! -f "$stb_impl" ]; then
  cat >"$stb_impl" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
EOF
fi
compile_lib stb -xc -I"$deps/include/stb" -- "$stb_impl"
