/*
 * Gives the process one scratch folder under the system's temporary directory, created on the
 * first call of workDir and removed at normal exit.
 */
#include "tests/fuzz/FuzzTarget.h"

#include <filesystem>
#include <unistd.h>

namespace halvaro::fuzz {

namespace {
struct TempFolder {
  TempFolder() : path(std::filesystem::temp_directory_path() / ("halvaro-fuzz-" + std::to_string(getpid()))) {
    // An aborted run skips the destructor, so a reused process id could find old files here.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};
}  // namespace

std::string workDir() {
  static const TempFolder folder;
  return folder.path.string();
}

}  // namespace halvaro::fuzz
