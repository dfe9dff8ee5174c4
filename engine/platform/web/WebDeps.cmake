# The web build's libraries, handed to the engine's own find_package() and
# pkg_check_modules() calls so that its CMake files stay as they are: Bullet, Dear
# ImGui and stb compiled with emcc by tools/web/build-deps.sh into HALVARO_WEB_DEPS;
# GLES 3 (WebGL 2) and OpenAL from emscripten itself; the header-only libraries
# from Debian's packages, each through a folder of its own.
set(HALVARO_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "the web build's compiled third-party code")
set(deps "${HALVARO_WEB_DEPS}")
if(NOT EXISTS "${deps}/lib/libimgui.a" OR NOT EXISTS "${deps}/bullet-src")
  message(FATAL_ERROR "${deps} has no web libraries: build with ./web.sh")
endif()

# find_package() looks in the redirects folder before anything else.
function(halvaro_web_package name version body)
  string(TOLOWER ${name} lower)
  file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake" "${body}\n")
  file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config-version.cmake"
    "set(PACKAGE_VERSION ${version})\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
endfunction()

function(halvaro_web_interface target)  # [property value]
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
  endif()
  if(ARGC GREATER 2)
    set_property(TARGET ${target} PROPERTY ${ARGV1} "${ARGV2}")
  endif()
endfunction()

halvaro_web_package(nlohmann_json 3.11.2 "")
halvaro_web_interface(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES "${deps}/include")
halvaro_web_package(glm 0.9.9 "")
halvaro_web_interface(glm::glm INTERFACE_INCLUDE_DIRECTORIES "${deps}/include")

# OpenGL ES through WebGL 2 and emscripten's html5 API: no EGL, no GLFW.
halvaro_web_package(OpenGL 3.0 "")
halvaro_web_interface(OpenGL::EGL INTERFACE_LINK_OPTIONS "-sUSE_WEBGL2=1;-sFULL_ES3=1;-sMAX_WEBGL_VERSION=2")
halvaro_web_package(glfw3 3.3 "")
halvaro_web_interface(glfw)
halvaro_web_package(OpenAL 1.19 "")
halvaro_web_interface(OpenAL::OpenAL INTERFACE_LINK_LIBRARIES "-lopenal")

set(bullet_build "${CMAKE_BINARY_DIR}/bullet-build/src")
halvaro_web_package(Bullet 3.24 "
set(BULLET_FOUND TRUE)
set(BULLET_INCLUDE_DIRS \"${deps}/bullet-src/src\")
set(BULLET_LIBRARIES \"${bullet_build}/BulletSoftBody/libBulletSoftBody.a;${bullet_build}/BulletDynamics/libBulletDynamics.a;${bullet_build}/BulletCollision/libBulletCollision.a;${bullet_build}/LinearMath/libLinearMath.a\")")

# pkg-config files of our own, found before emscripten's.
set(pc "${CMAKE_BINARY_DIR}/pkgconfig")
file(WRITE "${pc}/glesv2.pc" "Name: glesv2\nDescription: WebGL 2\nVersion: 3.0\nLibs:\nCflags:\n")
file(WRITE "${pc}/stb.pc" "Name: stb\nDescription: stb\nVersion: 0\nLibs: ${deps}/lib/libstb.a\nCflags: -I${deps}/include/stb\n")
file(WRITE "${pc}/imgui.pc"
  "Name: imgui\nDescription: Dear ImGui\nVersion: 1.86\nLibs: ${deps}/lib/libimgui.a\nCflags: -I${deps}/imgui-src\n")
set(ENV{PKG_CONFIG_PATH} "${pc}")

# emscripten 3.1.6's libc++ has its coroutines under <experimental/coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
