// The game as its binary runs with --headless, for tests and benchmarks to start from:
// every component registered, the game's services from its settings file, the scene
// systems without a display or a sound device, and frames of a fixed length. What each
// then does with its scene is its own.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

class RenderHost;

class HeadlessGame {
 public:
  static constexpr float kDt = 1.0f / 60.0f;  // seconds per frame

  HeadlessGame();
  ~HeadlessGame();

  // A new engine (the last one goes first) on the game's folders under options.assetsDir,
  // with the keyboard and gamepad table in `bindingsFile` ("" for none). False, with
  // *error, when the game's settings file or the systems cannot be had.
  bool start(Options options, std::string* error, const std::string& bindingsFile = "");

  void step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine->runFrame(dt);
  }
  void simulate(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f)); }
  Scene& scene() { return *engine->scene(); }

  ComponentRegistry registry;
  std::unique_ptr<RenderHost> host;  // declared before the engine: outlives its scenes
  std::unique_ptr<Engine> engine;
};

}  // namespace halvaro
