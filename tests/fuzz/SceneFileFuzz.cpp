// Scene files and the prefabs they add. The input is a scene's text, optionally
// followed by a line "--- prefab" and the text of a prefab the scene can add as
// "Fuzz" (beside the game's own prefabs). A scene that loads runs two frames.
#include <filesystem>
#include <fstream>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/base/Log.h"
#include "tests/GameFiles.h"
#include "tests/fuzz/FuzzTarget.h"

using namespace halvaro;
namespace fs = std::filesystem;

namespace {

struct Game {
  Game() {
    Log::setSink([](LogLevel, const std::string&) {});  // what loaded scenes say is not a finding
    scenes = fuzz::workDir() + "/scenes";
    fs::create_directories(scenes + "/prefabs");
    for (auto& e : fs::directory_iterator(test::gameFolders().scenes + "/prefabs"))
      fs::copy_file(e.path(), scenes + "/prefabs/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
    registerAllComponents(registry);
    EngineSettings settings;
    settings.scenesDir = scenes;
    engine = std::make_unique<Engine>(settings, registry);
    engine->platform().headless = true;  // nothing is started outside the game
    std::string err;
    host = addAllSystems(*engine, test::headlessOptions(), &err);
    if (!host) fuzz::finding("no systems: " + err);
  }
  ComponentRegistry registry;
  std::string scenes;
  std::unique_ptr<RenderHost> host;  // outlives the engine's scenes
  std::unique_ptr<Engine> engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  std::string text(reinterpret_cast<const char*>(data), size), prefab;
  const std::string mark = "\n--- prefab\n";
  std::string prefabFile = game.scenes + "/prefabs/Fuzz.json";
  if (size_t at = text.find(mark); at != std::string::npos) {
    prefab = text.substr(at + mark.size());
    text.resize(at);
    std::ofstream(prefabFile, std::ios::binary | std::ios::trunc) << prefab;
  } else {
    std::error_code ec;
    fs::remove(prefabFile, ec);
  }
  std::string err;
  if (game.engine->loadSceneText("fuzz.json", text, &err)) {
    for (int i = 0; i < 2; ++i) game.engine->runFrame(1.0f / 60);
  } else if (err.rfind("fuzz.json", 0) != 0 && err.rfind(game.scenes + "/prefabs/", 0) != 0) {
    fuzz::finding("the error names neither the scene nor a prefab: " + err);
  }
  return 0;
}
