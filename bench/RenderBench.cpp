// Frame times of the headless renderer at 1280 x 720: a plain field of 100 lit cubes
// beside a level-like yard (two machines of ~200 parts, 10 lamps, shadows, HUD), and
// the cold start to a first drawn frame. glFinish closes every frame, so the time is
// the GPU's (llvmpipe's) as well as ours.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/DemoScenes.h"
#include "engine/render/backend/Backend.h"

namespace {

using namespace halvaro::render;
using Clock = std::chrono::steady_clock;

constexpr glm::ivec2 kSize{1280, 720};

struct Gpu {
  std::unique_ptr<GpuContext> context;
  std::unique_ptr<Renderer> renderer;
  std::string error;
};

Gpu& gpu() {
  static Gpu g = [] {
    Gpu x;
    x.context = GpuContext::createHeadless(kSize, 0, &x.error);
    if (x.context) x.renderer = Renderer::create({}, &x.error);
    return x;
  }();
  if (g.context) g.context->makeCurrent();
  return g;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double gCubeMedianMs = 0;

// Draws the frame once per iteration; reports the median frame in ms.
template <class MakeFrame>
double drawFrames(benchmark::State& state, MakeFrame makeFrame) {
  Gpu& g = gpu();
  if (!g.renderer) {
    state.SkipWithError(("no headless GL: " + g.error).c_str());
    return 0;
  }
  Frame frame = makeFrame(*g.renderer);
  g.renderer->hud().clear();
  for (int warm = 0; warm < 3; ++warm) {  // shaders compiled, caches filled
    makeFrame(*g.renderer);
    g.renderer->render(frame, g.context->beginFrame());
    glFinish();
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    makeFrame(*g.renderer);  // rebuilds the HUD batch, as a game frame does
    g.renderer->render(frame, g.context->beginFrame());
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const double m = median(ms);
  state.counters["median_ms"] = m;
  state.counters["draws"] = g.renderer->stats().drawCalls;
  state.counters["triangles"] = g.renderer->stats().triangles;
  return m;
}

void BM_DrawCubeFrame(benchmark::State& state) {
  gCubeMedianMs = drawFrames(state, [](Renderer& r) { return cubeField(r, 100); });
}
BENCHMARK(BM_DrawCubeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DrawLevelFrame(benchmark::State& state) {
  const double m = drawFrames(state, [](Renderer& r) { return constructionYard(r, true, kSize); });
  if (gCubeMedianMs > 0) state.counters["x_cube_frame"] = m / gCubeMedianMs;  // goal: at most 2
}
BENCHMARK(BM_DrawLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A new context and renderer, then the level frame drawn once (goal: under 0.3 s).
// Mesa keeps compiled shaders in its disk cache, so only the first run of a machine
// pays for compiling them; MESA_SHADER_CACHE_DISABLE=true measures that case.
void BM_RenderColdStart(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::string error;
    auto context = GpuContext::createHeadless(kSize, 0, &error);
    if (!context) {
      state.SkipWithError(("no headless GL: " + error).c_str());
      return;
    }
    auto renderer = Renderer::create({}, &error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    const Frame frame = constructionYard(*renderer, true, kSize);
    renderer->render(frame, context->beginFrame());
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["median_ms"] = median(ms);
  state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
}
BENCHMARK(BM_RenderColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
