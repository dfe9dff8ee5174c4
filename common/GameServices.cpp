/*
 * Makes one shared set of services for the run and hands it to each scene through a small scene
 * system. The closures registered with the engine hold the set by shared pointer, and so does each
 * scene's system, so it survives scene changes. The of() lookups go from scene to system to
 * services and give nullptr where no system is found.
 */
#include "common/GameServices.h"

#include <cassert>

#include "engine/scene/Engine.h"
#include "engine/base/Log.h"

namespace halvaro {

namespace {
// Carries the run's services into each scene, where components find them.
class GameServicesSystem : public SceneSystem {
 public:
  explicit GameServicesSystem(std::shared_ptr<GameServices> services) : services_(std::move(services)) {}
  std::string configure(const nlohmann::json& section) override {
    // An empty object is accepted and answered with ""; null or an object with values gets the
    // message.
    return section.is_object() && section.empty() ? "" : "takes no values (write {})";
  }
  GameServices& services() { return *services_; }

 private:
  std::shared_ptr<GameServices> services_;
};
}  // namespace

// The clock closure keeps a reference to the engine, which must outlive these services.
GameServices::GameServices(Engine& engine, GameSettings settings)
    : engine_(engine), settings_(std::move(settings)), ads_([&engine] { return engine.realTime(); }) {
  assert(settings_.check().empty() && "game settings are checked before the services start");
}

ShareSheet& GameServices::shareSheet() {
  share_.headless = engine_.platform().headless;
  return share_;
}

GameServices* GameServices::of(const Scene& scene) {
  auto* system = scene.system<GameServicesSystem>();
  return system ? &system->services() : nullptr;
}

GameServices* GameServices::of(const Component& component) {
  if (GameServices* s = of(component.scene())) return s;
  Log::error(component.typeName() + " on \"" + component.object().path() +
             "\": this run has no game services (installGameServices was not called)");
  return nullptr;
}

void installGameServices(Engine& engine, GameSettings settings) {
  auto services = std::make_shared<GameServices>(engine, std::move(settings));
  // The interstitials outlive the scenes: a replay starts from their state.
  engine.addRunState("interstitials", {[services] { return services->interstitials().saveState(); },
                                       [services](const std::string& s) { return services->interstitials().restoreState(s); }});
  // Each scene gets a new system around the same services.
  engine.addSystem("gameServices", [services](Scene&) { return std::make_unique<GameServicesSystem>(services); });
}

bool installGameServices(Engine& engine, const std::string& settingsFile, std::string* error) {
  GameSettings settings;
  // Loading comes first, so a faulty file leaves the engine unchanged.
  if (!GameSettings::load(settingsFile, &settings, error)) return false;
  installGameServices(engine, std::move(settings));
  return true;
}

}  // namespace halvaro
