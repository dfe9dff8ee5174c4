/*
 * Turns a clip name into a shared clip: first a cache lookup, then a check of the name, then a
 * search of the folders in order. Only clips that loaded are cached, so one that failed can still
 * be found by a later call.
 */
#include "engine/audio/backend/ClipLibrary.h"

#include <system_error>

#include "engine/audio/backend/AudioClip.h"
#include "engine/platform/ExecutablePath.h"

namespace halvaro::audio {

namespace {
// Refuses names that would leave the sound folder when joined to it: an absolute path would
// replace the folder and ".." would climb out, while "ui/click" passes.
bool isPlainName(std::string_view name) {
  if (name.empty()) return false;
  std::filesystem::path p(name);
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}
}  // namespace

std::vector<std::filesystem::path> defaultSoundFolders() {
  if (auto folder = findInstalledFolder("sounds"); !folder.empty()) return {folder};
  return {};
}

ClipLibrary::ClipLibrary(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

std::shared_ptr<const AudioClip> ClipLibrary::find(std::string_view name, std::string* error) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  if (!isPlainName(name)) {
    if (error) *error = "sound clip '" + std::string(name) + "': not a clip name (expected e.g. \"engine\")";
    return nullptr;
  }
  std::error_code ec;
  for (const auto& folder : folders_) {
    auto file = folder / (std::string(name) + ".wav");
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    auto clip = AudioClip::load(file, error);
    if (clip) loaded_.emplace(std::string(name), clip);
    // The first folder that has the file decides: if loading it fails, later folders are not
    // tried.
    return clip;
  }
  if (error) {
    std::string searched;
    for (const auto& f : folders_) searched += (searched.empty() ? "" : ", ") + f.string();
    *error = "sound clip '" + std::string(name) + "': no " + std::string(name) + ".wav in " +
             (searched.empty() ? "any sound folder (none exists)" : searched);
  }
  return nullptr;
}

}  // namespace halvaro::audio
