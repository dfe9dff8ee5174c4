# The web build's own targets, after the engine's and the game's:
#   halvaro       the page: halvaro.html, .js, .wasm and .data (scenes, settings,
#                 sounds, fonts), and gzip copies beside them
#   halvaro-node  the same game under node for headless scripts (files straight
#                 from the disk), to check that a script gives the native hash
set(web ${CMAKE_CURRENT_LIST_DIR})

# The page's services (URLs, sharing, stored files) and what the browser tests read,
# beside the engine's platform layer.
target_sources(halvaro_platform PRIVATE ${web}/Browser.cpp)
target_sources(halvaro_tools PRIVATE ${CMAKE_SOURCE_DIR}/engine/tools/web/PageInspector.cpp)

# The sound synthesiser runs at build time under node, writing to the disk.
target_link_options(halvaro-synth PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)

set(web_link -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

# The fonts, cut to the characters the HUD bakes (read from FontLibrary's ranges) and
# ImGui's default (Latin-1): the whole DejaVu Sans is ~0.7 MB a face.
set(font_dir /usr/share/fonts/truetype/dejavu)
file(STRINGS ${CMAKE_SOURCE_DIR}/engine/render/backend/FontLibrary.cpp font_ranges REGEX "kRanges\\[\\] = ")
string(REGEX MATCHALL "{(0x[0-9A-Fa-f]+|[0-9]+), *[0-9]+}" font_pairs "${font_ranges}")
if(NOT font_pairs)
  message(FATAL_ERROR "no kRanges in engine/render/backend/FontLibrary.cpp: the web fonts cannot be cut")
endif()
set(font_chars "20-7e,a0-ff,fffd")
foreach(pair ${font_pairs})
  string(REGEX REPLACE "{(0x[0-9A-Fa-f]+|[0-9]+), *([0-9]+)}" "\\1;\\2" pair "${pair}")
  list(GET pair 0 first)
  list(GET pair 1 count)
  math(EXPR last "${first} + ${count} - 1" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR first "${first}" OUTPUT_FORMAT HEXADECIMAL)
  string(APPEND font_chars ",${first}-${last}")
endforeach()
string(REPLACE "0x" "" font_chars "${font_chars}")
set(fonts "")
set(font_preloads "")
foreach(face DejaVuSans DejaVuSans-Bold)
  set(out ${CMAKE_BINARY_DIR}/fonts/${face}.ttf)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND pyftsubset ${font_dir}/${face}.ttf --unicodes=${font_chars} --output-file=${out}
      --layout-features=kern --no-hinting --desubroutinize
    DEPENDS ${font_dir}/${face}.ttf
    COMMENT "Cutting ${face} to the game's characters" VERBATIM)
  list(APPEND fonts ${out})
  list(APPEND font_preloads "SHELL:--preload-file ${out}@${font_dir}/${face}.ttf")
endforeach()
add_custom_target(halvaro_web_fonts DEPENDS ${fonts})

# What the page downloads besides the code. Paths in the browser: /halvaro/scenes,
# /halvaro/data and /halvaro/sounds (HALVARO_HOME, set by the page), the fonts where the
# engine looks for them. (halvaro-node finds them beside its script, as natively.)
set(sounds ${CMAKE_BINARY_DIR}/sounds)  # where engine/audio has the clips synthesised
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/* ${CMAKE_SOURCE_DIR}/data/*)
set_target_properties(halvaro PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${web}/shell.html;${web}/halvaro-pre.js;${web_data};${fonts}")
add_dependencies(halvaro halvaro_web_fonts halvaro_sounds)
target_link_options(halvaro PRIVATE ${web_link}
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[addRunDependency,removeRunDependency] -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  --shell-file ${web}/shell.html --pre-js ${web}/halvaro-pre.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/halvaro/scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/halvaro/data"
  "SHELL:--preload-file ${sounds}@/halvaro/sounds"
  ${font_preloads})
# gzip copies for servers that hand them out (web.sh's does).
add_custom_command(TARGET halvaro POST_BUILD
  COMMAND gzip -9 -k -f halvaro.html halvaro.js halvaro.wasm halvaro.data
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)

add_executable(halvaro-node app/main.cpp)
target_link_libraries(halvaro-node PRIVATE halvaro_game)
target_link_options(halvaro-node PRIVATE ${web_link} -sNODERAWFS=1 -sEXIT_RUNTIME=1)
