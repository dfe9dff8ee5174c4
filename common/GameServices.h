// The run's phone services beyond the engine's own: the checked game settings, the
// share sheet and the interstitial manager. One set for the whole run, installed once
// before the first scene loads; every scene reaches the same set.
//
//   if (GameServices* s = GameServices::of(*this)) engine().platform().openUrl(s->settings().storeLink());
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AdsInterstitialManager.h"
#include "common/GameSettings.h"
#include "engine/platform/ShareSheet.h"
#include "engine/scene/SceneSystem.h"

namespace halvaro {

class Component;
class Engine;
class Scene;

class GameServices {
 public:
  GameServices(Engine& engine, GameSettings settings);

  const GameSettings& settings() const { return settings_; }
  // Headless as the engine's platform is at the time of the call.
  ShareSheet& shareSheet();
  AdsInterstitialManager& interstitials() { return ads_; }

  // The services of the component's run; nullptr (with an error in the log) when none
  // were installed.
  static GameServices* of(const Component& component);
  // The services of a scene's run; nullptr when none were installed.
  static GameServices* of(const Scene& scene);

 private:
  Engine& engine_;
  GameSettings settings_;
  ShareSheet share_;
  AdsInterstitialManager ads_;
};

// Gives every scene of this engine the services (the scene section "gameServices" is
// theirs, and takes no values).
void installGameServices(Engine& engine, GameSettings settings);
// The same from a settings file, checked first; false with the error naming the file
// and field, and nothing installed.
bool installGameServices(Engine& engine, const std::string& settingsFile, std::string* error);

}  // namespace halvaro
