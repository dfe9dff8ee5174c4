// Where the tests find the game's files: the build tree, laid out as the installed game
// (scenes/, data/, sounds/ beside the binary), and the tests' own files in the sources.
#pragma once

#include <string>

#include "app/GameComponents.h"
#include "app/Options.h"

namespace halvaro::test {

inline GameFolders gameFolders() { return GameFolders::find(HALVARO_BUILD_DIR); }
inline std::string testsDir() { return HALVARO_TESTS_DIR; }

// The options of a headless run of the game binary in the build tree.
inline Options headlessOptions() {
  Options o;
  o.headless = true;
  o.assetsDir = HALVARO_BUILD_DIR;
  return o;
}

}  // namespace halvaro::test
