# How a test folder adds its tests (tests/*/CMakeLists.txt).
include(GoogleTest)

# What a test binary knows of the trees: the build tree, laid out as the installed game
# (halvaro, scenes/, data/, sounds/), and the tests' own files (level scripts).
add_library(halvaro_test_paths INTERFACE)
target_compile_definitions(halvaro_test_paths INTERFACE
  HALVARO_BUILD_DIR="${CMAKE_BINARY_DIR}" HALVARO_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")

# halvaro_test_timeout(SECONDS TESTS...): the time limit of those tests, scaled like every
# other (eightfold in the sanitizer tree, which runs the game far slower).
function(halvaro_test_timeout seconds)
  math(EXPR scaled "${seconds} * ${HALVARO_TIMEOUT_SCALE}")
  set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${scaled})
endfunction()

# halvaro_gtest_folder(TARGET [SOURCES files...] [LINK libraries...] [LABELS labels...]
#                      [ENVIRONMENT VAR=value...])
# One GoogleTest binary of the folder's *.cpp (or of SOURCES), linked to the game (or to
# LINK), each of its cases a CTest test with a time limit.
function(halvaro_gtest_folder target)
  cmake_parse_arguments(arg "" "" "SOURCES;LINK;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT arg_LINK)
    set(arg_LINK halvaro_game)
  endif()
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LINK} halvaro_test_paths GTest::gtest_main)
  math(EXPR timeout "60 * ${HALVARO_TIMEOUT_SCALE}")
  set(properties TIMEOUT ${timeout})
  if(arg_LABELS)
    list(APPEND properties LABELS "${arg_LABELS}")
  endif()
  # Temporary files of this tree's own (GoogleTest's TempDir()): another tree's suite,
  # run at the same time, writes the same names elsewhere.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  list(APPEND properties ENVIRONMENT "TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp/;${arg_ENVIRONMENT}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# halvaro_script_test(NAME SCENE scene SCRIPT file [ARGS options...] [LABELS labels...]
#                     [TIMEOUT seconds])
# The game played headless on a scene by a script, with a data folder made empty for
# this run alone (tests/fresh_data_dir.sh), so no run passes on what an earlier one stored.
function(halvaro_script_test name)
  cmake_parse_arguments(arg "" "SCENE;SCRIPT;TIMEOUT" "ARGS;LABELS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME ${name}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/fresh_data_dir.sh $<TARGET_FILE:halvaro>
                   --headless --scene ${arg_SCENE} --script ${arg_SCRIPT} ${arg_ARGS})
  math(EXPR arg_TIMEOUT "${arg_TIMEOUT} * ${HALVARO_TIMEOUT_SCALE}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  endif()
endfunction()
