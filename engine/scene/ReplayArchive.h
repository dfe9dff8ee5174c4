// The replays folder of the data folder: one file per level run, named by the UTC
// time it was saved, a count within that second and its scene
// ("20261224-013055-00-Level1.rpl"); the newest are kept.
#pragma once

#include <string>
#include <vector>

namespace halvaro {

class Replay;

class ReplayArchive {
 public:
  static constexpr size_t kKept = 10;
  explicit ReplayArchive(std::string dir, size_t keep = kKept) : dir_(std::move(dir)), keep_(keep) {}

  // Writes the replay as a new file, then removes the oldest beyond the number kept.
  // Returns its path, or "" when the disk refused (logged).
  std::string save(const Replay& replay);
  // The replay files, oldest first.
  std::vector<std::string> files() const;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  size_t keep_;
};

}  // namespace halvaro
