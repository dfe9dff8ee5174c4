// The run's sound output, shared by the audio system of every scene: one device,
// opened once (without a sound card the game runs silently and says so once in the
// log), and the library that reads each clip once.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/audio/backend/AudioDevice.h"
#include "engine/audio/backend/ClipLibrary.h"

namespace halvaro {

struct AudioSettings {
  audio::AudioDeviceSettings device;  // default: the system's output
  std::vector<std::filesystem::path> soundFolders = audio::defaultSoundFolders();
};

class AudioOutput {
 public:
  explicit AudioOutput(const AudioSettings& settings = {});
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  audio::AudioDevice& device() { return device_; }
  audio::ClipLibrary& clips() { return clips_; }

 private:
  audio::AudioDevice device_;
  audio::ClipLibrary clips_;
};

}  // namespace halvaro
