// The sound of one scene: the scene's sources and listener on the run's shared
// output. Each frame (frameEnd) it follows the objects' positions
// and the sources' active state. Scene-file section "audio": { "volume": 0..1 }.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/base/Math.h"
#include "engine/scene/SceneSystem.h"

namespace halvaro {

class AudioListener;
class AudioSource;
class ComponentRegistry;
class Engine;
class Scene;

class AudioSystem : public SceneSystem {
 public:
  AudioSystem(Scene& scene, std::shared_ptr<AudioOutput> output);

  AudioOutput& output() { return *output_; }
  const std::shared_ptr<AudioOutput>& sharedOutput() const { return output_; }
  // A clip by the name scene files use; empty, with *error naming it, when not found.
  AudioClip findClip(std::string_view name, std::string* error);

  std::string configure(const nlohmann::json& section) override;
  void onSceneLoaded() override;
  void frameEnd(float dt) override;
  void onComponentDestroyed(Component& component) override;

  // The engine's world (+x right, +y up, +z forward) as OpenAL sees it (+z backward).
  static glm::vec3 toDeviceSpace(const Vec3& v) { return {v.x, v.y, -v.z}; }

 private:
  friend class AudioSource;
  friend class AudioListener;
  void add(AudioSource* source) { sources_.push_back(source); }
  void add(AudioListener* listener) { listeners_.push_back(listener); }

  std::shared_ptr<AudioOutput> output_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  float volume_ = 1;  // the scene's master volume, 0..1
};

// The sound components, "AudioSource" and "AudioListener", for app/ to register.
void registerAudioComponents(ComponentRegistry& registry);

// Opens the run's sound output (logging once what it opened, or that it runs
// silently) and gives every scene an audio system on it. Returns the output, which
// tests render from when it is a loopback device.
std::shared_ptr<AudioOutput> addAudioSystem(Engine& engine, const AudioSettings& settings = {});

}  // namespace halvaro
