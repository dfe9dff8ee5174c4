// The stored settings file (level progress): whatever is on the disk loads, or is
// moved aside with one warning keeping its sound keys; what loads saves and reads back
// without a complaint.
#include <filesystem>
#include <fstream>

#include "engine/platform/Prefs.h"
#include "engine/base/Log.h"
#include "tests/fuzz/FuzzTarget.h"

using namespace halvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::setSink([](LogLevel, const std::string&) {}), true);
  (void)quiet;
  const std::string dir = fuzz::workDir() + "/store";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/prefs.json";
  std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
  Prefs loaded(file);
  if (!std::filesystem::exists(file) && !std::filesystem::exists(file + ".corrupt"))
    fuzz::finding("the store vanished without a copy kept aside");
  if (!loaded.save()) fuzz::finding("the store cannot be saved again");
  Prefs again(file);
  if (std::filesystem::exists(file + ".corrupt.1")) fuzz::finding("a store the game saved does not read back");
  (void)again;
  return 0;
}
