// The engine core: one frame of a scene of 1,000 objects with one component each,
// loading the largest scene of the game, and a headless script's frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameComponents.h"
#include "app/HeadlessGame.h"
#include "engine/tools/Script.h"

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
  HeadlessGame game;
  std::string err;
  if (!game.start({}, &err)) return state.SkipWithError(err.c_str());
  state.SetLabel(largest + " (" + std::to_string(size / 1024) + " KiB)");
  for (auto _ : state) {
    if (!game.engine->loadScene(largest, &err)) state.SkipWithError(err.c_str());
  }
}
BENCHMARK(BM_CoreLoadLargestScene)->Unit(benchmark::kMillisecond);

// A long headless script played frame by frame (a press or a release every 5 ms): the
// frames per second must not fall with the script's length, as they did when every
// frame scanned the timeline from its first line. Arg: lines in the script.
static void BM_ScriptLongTimeline(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < lines; ++i) text += std::to_string(i * 0.005) + (i % 2 ? " release Space\n" : " press Space\n");
  ComponentRegistry registry;
  registerAllComponents(registry);
  Engine engine({}, registry);
  std::string err;
  if (!engine.loadSceneText("bench.json", R"({ "objects": [ { "name": "A" } ] })", &err)) state.SkipWithError(err.c_str());
  std::ostringstream out;
  long frames = 0;
  for (auto _ : state) {
    Script script;
    if (!script.parse(text, "bench.txt", &err)) state.SkipWithError(err.c_str());
    for (long k = 0; !script.done(); ++k, ++frames) {
      script.runInputs(k / 60.0, engine);
      engine.runFrame(1.0f / 60);
      script.runChecks(k / 60.0, engine, out);
    }
  }
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_ScriptLongTimeline)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
