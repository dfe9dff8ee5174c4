// Where the running executable lies, for data installed beside it. The one place that
// asks the system (Linux: /proc/self/exe).
#pragma once

#include <filesystem>

namespace halvaro {

// The executable's folder; empty where the system does not say (as in a browser).
std::filesystem::path executableDir();

}  // namespace halvaro
