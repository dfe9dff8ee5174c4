// Where the running executable lies, and the folders installed beside it. The one place
// that asks the system where the program is.
#pragma once

#include <filesystem>
#include <string_view>

namespace halvaro {

// The executable's folder: /proc/self/exe's on Linux, the script's under node; empty
// where the system does not say (as in a browser page).
std::filesystem::path executableDir();

// The folder `name` (e.g. "scenes") of the files installed with the program, looked for
// in this order: under `root` when one is given (the game's --assets), under
// $HALVARO_HOME (a browser page sets it), beside the executable. The first that has it
// wins; empty when none has. (The build tree is laid out as the installed game: the
// build links scenes/ and data/ in beside the binary and writes sounds/ there.)
std::filesystem::path findInstalledFolder(std::string_view name, const std::filesystem::path& root = {});

}  // namespace halvaro
