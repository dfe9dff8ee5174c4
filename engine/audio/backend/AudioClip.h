// A sound clip: 16-bit PCM samples in memory, mono or stereo, loaded from a WAV file
// or built from samples. Clips are shared (std::shared_ptr<const AudioClip>) and
// never change once made; devices upload them to the sound card on first use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace halvaro::audio {

class AudioClip {
 public:
  // Reads a WAV file of 16-bit PCM, mono or stereo. On failure returns nullptr and
  // sets *error to "<file>: <what is wrong>", e.g. "engine.wav: fmt: 8-bit samples; ...".
  static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file, std::string* error);

  // A clip from interleaved samples: channels 1 or 2, sampleRate in Hz (8000..192000),
  // samples.size() a multiple of channels and not zero.
  static std::shared_ptr<const AudioClip> fromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                      int sampleRate);

  // Writes the clip as a 16-bit PCM WAV file; false with "<file>: <reason>" in *error.
  bool save(const std::filesystem::path& file, std::string* error) const;

  const std::string& name() const { return name_; }     // file stem or the given name
  int channels() const { return channels_; }            // 1 mono, 2 stereo
  int sampleRate() const { return sampleRate_; }        // Hz
  size_t frames() const { return samples_.size() / channels_; }
  double seconds() const { return double(frames()) / sampleRate_; }
  const std::vector<int16_t>& samples() const { return samples_; }  // interleaved

 private:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
  std::string name_;
  std::vector<int16_t> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace halvaro::audio
