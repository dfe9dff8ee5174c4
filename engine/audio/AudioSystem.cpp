/*
 * Runs the sound of one scene on an output it shares with other scenes. Sources and listeners add
 * themselves and are dropped when destroyed, so the raw pointers held here do not outlive their
 * components. Each frame places the ear first and then updates the sources.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

AudioSystem::AudioSystem(Scene&, std::shared_ptr<AudioOutput> output) : output_(std::move(output)) {}

AudioClip AudioSystem::findClip(std::string_view name, std::string* error) {
  return AudioClip(std::string(name), output_->clips().find(name, error));
}

std::string AudioSystem::configure(const nlohmann::json& section) {
  if (!section.is_object()) return "expected an object like {\"volume\": 1}";
  for (auto& [key, value] : section.items()) {
    if (key != "volume") return "unknown field \"" + key + "\"";
    if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
      return "field \"volume\": expected a number in 0..1";
    // Kept until onSceneLoaded passes it to the device.
    volume_ = value.get<float>();
  }
  return "";
}

// The device is shared, so a scene that sets no volume still writes its default of 1 over the
// previous scene's.
void AudioSystem::onSceneLoaded() { output_->device().setMasterVolume(volume_); }

void AudioSystem::frameEnd(float dt) {
  // The first active listener in order of joining is the ear; if none is active, the device keeps
  // the last placement.
  for (AudioListener* l : listeners_) {
    if (!l->isActiveAndEnabled()) continue;
    const Object& o = l->object();
    output_->device().setListener(toDeviceSpace(o.position()), toDeviceSpace(o.forward()), toDeviceSpace(o.up()));
    break;
  }
  // By index: a source starts or stops its own voice here, and a new one joins at the end.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->frameEnd();
}

void AudioSystem::onComponentDestroyed(Component& component) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &component), sources_.end());
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &component), listeners_.end());
}

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource");
  registry.add<AudioListener>("AudioListener");
}

std::shared_ptr<AudioOutput> addAudioSystem(Engine& engine, const AudioSettings& settings) {
  auto output = std::make_shared<AudioOutput>(settings);
  // The lambda holds its own share of the output, so scenes made later still find it open.
  engine.addSystem("audio", [output](Scene& scene) { return std::make_unique<AudioSystem>(scene, output); });
  return output;
}

}  // namespace halvaro
