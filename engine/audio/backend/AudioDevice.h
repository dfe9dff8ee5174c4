// The sound output: one OpenAL device and context. Opening never fails: without a
// sound card the device is silent (audible() false, error() says why, for the caller
// to log once) and every source on it accepts its calls and plays nothing.
// A loopback device mixes into memory on request (render), for tests.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

namespace halvaro::audio {

class AudioClip;

struct AudioDeviceSettings {
  enum class Output {
    System,    // the system's default output, or `deviceName`
    Loopback,  // mixed into memory by render(); nothing reaches a sound card
    None,      // silent on purpose (e.g. --mute)
  };
  Output output = Output::System;
  std::string deviceName;      // System only; empty: the default device
  int loopbackRate = 48000;    // Loopback only: mix rate, Hz
  int loopbackChannels = 2;    // Loopback only: 1 (mono) or 2 (stereo), float samples
  int maxOneShotsPerSource = 8;  // one-shots a source plays at once; the oldest gives way
};

class AudioDevice {
 public:
  explicit AudioDevice(const AudioDeviceSettings& settings = {});
  ~AudioDevice();  // every AudioSource on this device must be gone first
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool audible() const { return context_ != nullptr; }
  // Why the device is silent ("no audio device (...); running without sound"); empty when audible.
  const std::string& error() const { return error_; }
  // What was opened, for an info log line, e.g. "OpenAL Soft on 'Built-in Audio'".
  const std::string& description() const { return description_; }
  const AudioDeviceSettings& settings() const { return settings_; }
  bool isLoopback() const { return loopback_; }

  // The ear for 3D sources: world position (metres) and orientation. Once a frame.
  void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
  // Gain over every source, 0..1 (default 1).
  void setMasterVolume(float volume);

  // Loopback only: mixes the next `frames` frames (interleaved floats, loopbackChannels
  // per frame) as if that much time had passed on a sound card.
  void render(float* interleaved, int frames);
  std::vector<float> render(int frames);

 private:
  friend class AudioSource;
  // Makes this device's context current (OpenAL's current context is process-wide).
  void makeCurrent();
  // The OpenAL buffer holding `clip`, uploaded on first use; 0 on a silent device.
  unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);

  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned id = 0;
  };
  AudioDeviceSettings settings_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT, loopback only
  bool loopback_ = false;
  std::string error_;
  std::string description_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  int liveSources_ = 0;
};

}  // namespace halvaro::audio
