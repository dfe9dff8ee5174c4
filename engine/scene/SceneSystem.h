// A per-scene service that plugs into the frame loop: the physics world, the
// renderer's view of the scene, the audio mixer. The app registers a factory per
// system with the Engine; each new scene gets its own instance.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace halvaro {

class Component;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Reads this system's top-level section of the scene file (its key is the name the
  // factory was registered under). Returns "" or what is wrong, naming the field.
  virtual std::string configure(const nlohmann::json& section) { return ""; }
  // Once, after every object and component of the scene file exists and is read.
  virtual void onSceneLoaded() {}
  // Each fixed step, after every component's onFixedUpdate (physics steps here and
  // delivers its contact events).
  virtual void fixedStep(float dt) {}
  // Each frame, after late steps and deferred destruction: drawing, sound.
  virtual void frameEnd(float dt) {}
  // Just before a component's destruction takes effect (drop what refers to it).
  virtual void onComponentDestroyed(Component& component) {}
};

}  // namespace halvaro
