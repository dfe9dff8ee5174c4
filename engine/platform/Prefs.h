// The stored settings: integer values by key, kept on the device between runs.
// Saved atomically after every change (temporary file, flush, rename). A damaged file is
// moved aside with one warning; the store keeps the keys that hold integers (none when
// the file is not a JSON object at all).
#pragma once

#include <map>
#include <string>

namespace halvaro {

class Prefs {
 public:
  // `file` is the store's path; an empty path keeps everything in memory.
  explicit Prefs(std::string file);

  int getInt(const std::string& key, int fallback = 0) const;
  void setInt(const std::string& key, int value);
  bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
  void deleteAll();
  // Every key and value at once, in one save.
  void replaceAll(std::map<std::string, int> values);
  const std::string& file() const { return file_; }
  const std::map<std::string, int>& values() const { return values_; }

  // Writes the store now; false when the disk refused (one warning with the reason,
  // until a save succeeds again). The values stay in memory either way.
  bool save() const;

 private:
  void load();
  std::string file_;
  std::map<std::string, int> values_;
  mutable bool failing_ = false;  // the last save failed (and said so)
};

// $XDG_DATA_HOME/halvaro, else ~/.local/share/halvaro.
std::string defaultDataDir();

}  // namespace halvaro
