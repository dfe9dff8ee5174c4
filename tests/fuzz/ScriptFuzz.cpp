// Headless scripts (input timelines): parsed, then played into the Sandbox scene for
// up to ten seconds of frames (presses, axes, clicks, calls, prints, expectations).
#include <memory>
#include <sstream>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/base/Log.h"
#include "engine/tools/Script.h"
#include "tests/GameFiles.h"
#include "tests/fuzz/FuzzTarget.h"

using namespace halvaro;

namespace {
struct Game {
  Game() {
    Log::setSink([](LogLevel, const std::string&) {});  // failed lines are reported, not findings
    registerAllComponents(registry);
    EngineSettings settings;
    settings.scenesDir = test::gameFolders().scenes;
    engine = std::make_unique<Engine>(settings, registry);
    engine->platform().headless = true;
    std::string err;
    host = addAllSystems(*engine, test::headlessOptions(), &err);
    if (!host) fuzz::finding("no systems: " + err);
  }
  // Members are destroyed in reverse order: the engine goes first, while the render host and the
  // registry it was built with still exist.
  ComponentRegistry registry;
  std::unique_ptr<RenderHost> host;
  std::unique_ptr<Engine> engine;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for later ones, so the setup cost is paid once.
  static Game game;
  Script script;
  std::string err;
  if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), "script.txt", &err)) {
    fuzz::expectNamed(err, "script.txt:");
    return 0;
  }
  // The scene is loaded again for each parsed script. Its name does not come from the input, so a
  // failure here is a finding.
  if (!game.engine->loadScene("Sandbox", &err)) fuzz::finding(err);
  std::ostringstream out;
  const double dt = 1.0 / 60;
  // The frame cap ends scripts whose last line lies far in the future.
  for (int k = 0; k < 600 && !script.done(); ++k) {
    // Inputs go in before the frame and checks run after it, both at the same script time, so a
    // check sees the effect of inputs due in that frame. Frame 90, for example, is 1.5 s.
    script.runInputs(k * dt, *game.engine);
    game.engine->runFrame(static_cast<float>(dt));
    script.runChecks(k * dt, *game.engine, out);
  }
  return 0;
}
