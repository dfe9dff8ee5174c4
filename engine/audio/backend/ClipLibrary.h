// Finds sound clips by name: "engine" is engine.wav in the first sound folder that
// has it. Each clip is read once and shared after that.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halvaro::audio {

class AudioClip;

// Where the clips are installed: the "sounds" folder findInstalledFolder finds
// ($HALVARO_HOME's, else the one beside the executable); none when neither exists.
std::vector<std::filesystem::path> defaultSoundFolders();

class ClipLibrary {
 public:
  explicit ClipLibrary(std::vector<std::filesystem::path> folders = defaultSoundFolders());

  // The clip called `name` (a relative path without ".wav", e.g. "engine" or
  // "ui/click"). On failure returns nullptr and sets *error, naming the clip and the
  // folders searched, or the file and what is wrong with it.
  std::shared_ptr<const AudioClip> find(std::string_view name, std::string* error);

  const std::vector<std::filesystem::path>& folders() const { return folders_; }

 private:
  std::vector<std::filesystem::path> folders_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> loaded_;
};

}  // namespace halvaro::audio
