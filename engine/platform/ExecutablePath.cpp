/*
 * Finds folders installed with the program by testing candidate base folders in a fixed order. A
 * lookup that fails yields an empty path, which the search then passes over as a candidate.
 */
#include "engine/platform/ExecutablePath.h"

#include <cstdlib>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace halvaro {

std::filesystem::path executableDir() {
#ifdef __EMSCRIPTEN__
  // Under node the "executable" is the script (build-web/halvaro-node.js); a page has none.
  char dir[4096];
  // A script folder that does not fit the buffer with its closing zero gives 0, hence an empty
  // path and not a truncated one.
  const int found = EM_ASM_INT({
    if (typeof ENVIRONMENT_IS_NODE === "undefined" || !ENVIRONMENT_IS_NODE || typeof __dirname === "undefined") return 0;
    if (lengthBytesUTF8(__dirname) + 1 > $1) return 0;
    stringToUTF8(__dirname, $0, $1);
    return 1;
  }, dir, static_cast<int>(sizeof dir));
  return found ? std::filesystem::path(dir) : std::filesystem::path();
#else
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
#endif
}

std::filesystem::path findInstalledFolder(std::string_view name, const std::filesystem::path& root) {
  std::error_code ec;
  auto has = [&](const std::filesystem::path& base) {
    // An empty base must be refused: base / name would then be relative and could match a folder
    // in the working directory.
    return !base.empty() && std::filesystem::is_directory(base / name, ec);
  };
  if (has(root)) return root / name;
  if (const char* home = std::getenv("HALVARO_HOME"); home && has(home)) return std::filesystem::path(home) / name;
  if (const auto exe = executableDir(); has(exe)) return exe / name;
  return {};
}

}  // namespace halvaro
