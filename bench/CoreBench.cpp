// The engine core: one frame of a scene of 1,000 objects with one component each,
// and loading the largest scene of the game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "common/GameServices.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

using namespace halvaro;

static void BM_CoreFrame1000Objects(benchmark::State& state) {
  ComponentRegistry registry;
  registerAllComponents(registry);
  Engine engine({}, registry);
  nlohmann::json scene{{"objects", nlohmann::json::array()}};
  for (int i = 0; i < 1000; ++i)
    scene["objects"].push_back({{"name", "Spinner" + std::to_string(i)},
                                {"position", {i % 40, 0, i / 40}},
                                {"components", {{{"type", "Spinner"}, {"degreesPerSecond", 10 + i % 7}}}}});
  std::string err;
  if (!engine.loadSceneText("bench.json", scene.dump(), &err)) state.SkipWithError(err.c_str());
  for (auto _ : state) engine.runFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CoreFrame1000Objects)->Unit(benchmark::kMicrosecond);

static void BM_CoreLoadLargestScene(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string dir = GameFolders::find().scenes, largest;
  uintmax_t size = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".json" && e.file_size() > size) size = e.file_size(), largest = e.path().stem();
  ComponentRegistry registry;
  registerAllComponents(registry);
  EngineSettings settings;
  settings.scenesDir = dir;
  std::unique_ptr<RenderHost> host;  // outlives the engine's scenes
  Engine engine(settings, registry);
  Options headless;
  headless.headless = true;
  std::string err;
  installGameServices(engine, GameFolders::find().data + "/settings.json", &err);
  host = addAllSystems(engine, headless, &err);
  state.SetLabel(largest + " (" + std::to_string(size / 1024) + " KiB)");
  for (auto _ : state) {
    if (!engine.loadScene(largest, &err)) state.SkipWithError(err.c_str());
  }
}
BENCHMARK(BM_CoreLoadLargestScene)->Unit(benchmark::kMillisecond);
