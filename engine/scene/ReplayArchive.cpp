/*
 * Keeps a bounded folder of replay files whose names sort in the order they were saved. Saving
 * builds a name from the UTC second, a count and the scene, writes the replay, then lists the
 * folder again and deletes from the front. Age is read from the names alone, so the stamp must
 * stay first.
 */
#include "engine/scene/ReplayArchive.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/scene/Replay.h"

namespace halvaro {

namespace fs = std::filesystem;

std::vector<std::string> ReplayArchive::files() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_, ec))
    if (e.is_regular_file() && e.path().extension() == ".rpl") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());  // the names start with the time
  return out;
}

std::string ReplayArchive::save(const Replay& replay) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string scene = replay.header.scene;
  // A slash in the scene name would otherwise point into another folder.
  std::replace_if(scene.begin(), scene.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  // A number after the time keeps several runs of one second in order: one past the
  // highest of that second.
  int n = 0;
  for (const std::string& f : files()) {
    const std::string name = fs::path(f).filename().string();
    if (name.size() > 19 && name.compare(0, 15, stamp) == 0 && name[15] == '-')
      n = std::max(n, std::atoi(name.c_str() + 16) + 1);
  }
  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "%s-%02d-", stamp, n);
  const fs::path path = fs::path(dir_) / (prefix + scene + ".rpl");
  std::string error;
  if (!replay.writeFile(path.string(), &error)) {
    Log::error(error);
    return "";
  }
  std::vector<std::string> all = files();
  std::error_code ec;
  // With keep_ added on the left, nothing wraps below zero when the folder is not yet full. Twelve
  // files with keep_ 10 lose indices 0 and 1, the two oldest.
  for (size_t i = 0; i + keep_ < all.size(); ++i) fs::remove(all[i], ec);
  return path.string();
}

}  // namespace halvaro
