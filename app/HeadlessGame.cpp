/*
 * Builds a headless engine, its services and its systems, in that order, from a registry filled
 * once in the constructor, so start can be called again; it loads no scene.
 */
#include "app/HeadlessGame.h"

#include "app/GameComponents.h"
#include "common/GameServices.h"
#include "engine/render/Render.h"

namespace halvaro {

HeadlessGame::HeadlessGame() { registerAllComponents(registry); }

HeadlessGame::~HeadlessGame() = default;  // the engine goes before the host (declared after it)

bool HeadlessGame::start(Options options, std::string* error, const std::string& bindingsFile) {
  // The old engine goes first because its scenes still use the old host.
  engine.reset();
  host.reset();
  options.headless = true;
  const GameFolders folders = GameFolders::find(options.assetsDir);
  EngineSettings settings;
  settings.scenesDir = folders.scenes;
  settings.bindingsFile = bindingsFile;
  engine = std::make_unique<Engine>(settings, registry);
  engine->platform().headless = true;
  // A failure here leaves engine set but host null.
  if (!installGameServices(*engine, folders.data + "/settings.json", error)) return false;
  host = addAllSystems(*engine, options, error);
  return host != nullptr;
}

}  // namespace halvaro
