// Loading a level scene as the game does it: BM_LoadLevel/N reads "LevelN" (1..5) from
// its file, builds it in the game's engine with all its systems (nothing drawn) and runs
// its first frame, where every component starts; the time per iteration is one load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/HeadlessGame.h"

using namespace halvaro;

namespace {

void BM_LoadLevel(benchmark::State& state) {
  HeadlessGame game;
  std::string error;
  if (!game.start({}, &error)) return state.SkipWithError(error.c_str());
  const std::string name = "Level" + std::to_string(state.range(0));
  for (auto _ : state) {
    if (!game.engine->loadScene(name, &error)) return state.SkipWithError(error.c_str());
    game.step();
  }
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
