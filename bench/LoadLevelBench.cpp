// Loading a level scene as the game does it: BM_LoadLevel/N reads "LevelN" (1..5) from
// its file, builds it in the game's engine with all its systems (nothing drawn) and runs
// its first frame, where every component starts; the time per iteration is one load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "common/GameServices.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

using namespace halvaro;

namespace {

void BM_LoadLevel(benchmark::State& state) {
  ComponentRegistry registry;
  registerAllComponents(registry);
  EngineSettings settings;
  settings.scenesDir = GameFolders::find().scenes;
  auto engine = std::make_unique<Engine>(settings, registry);
  engine->platform().headless = true;
  Options options;
  options.headless = true;
  std::string error;
  if (!installGameServices(*engine, GameFolders::find().data + "/settings.json", &error)) return state.SkipWithError(error.c_str());
  std::unique_ptr<RenderHost> host = addAllSystems(*engine, options, &error);
  if (!host) return state.SkipWithError(error.c_str());
  const std::string name = "Level" + std::to_string(state.range(0));
  for (auto _ : state) {
    if (!engine->loadScene(name, &error)) return state.SkipWithError(error.c_str());
    engine->runFrame(1.0f / 60.0f);
  }
  engine.reset();  // the scenes go before the render host they draw with
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
