// The first level as the game runs it, each case paired so that machine noise cancels:
// both sides are timed alternately inside one benchmark and their quotient is the
// counter "ratio".
//
//   BM_LevelStepRatio      a whole fixed step (components and systems) / the physics
//                          backend's step of the same world
//   BM_LevelFrameHeadless  a whole frame without drawing / its share of fixed-step work
//                          at 60 fps (0.833 of a 20 ms step)
//   BM_DrawRatio           the drawn level frame / the 100-cube probe, and / an empty
//                          frame (sky, ground, HUD), each ended by glFinish
//   BM_StartToFirstFrame   process start to the first drawn frame of "Level1", with
//                          Mesa's shader cache off, to the process's end (median_ms) and
//                          to the frame's last draw issued (issued_ms: every shader
//                          compiled, the pixels and the shutdown still to come)
//
// The truck is chosen, backs under the trailer, couples and tows it down the road (as
// tests/levels/no_win_empty_trailer.txt does); the level is loaded again before the
// truck leaves the road.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "engine/physics/Physics.h"
#include "engine/physics/backend/Backend.h"
#include "engine/render/Render.h"
#include "engine/render/UiDrawer.h"
#include "bench/DemoScenes.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/tools/Script.h"
#include "engine/platform/ExecutablePath.h"

using namespace halvaro;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameDt = 1.0f / 60.0f;  // seconds
constexpr float kFixedDt = 0.02f;         // seconds
constexpr double kTowFrom = 7.6;          // seconds of play: coupled, towing
constexpr int kStepsPerRun = 400;         // measured steps before the level is loaded again

constexpr const char* kTowScript = R"(
0.02 click ObjectiveCard/Box/Start
0.1  click OnClick_Truck
1.5  axis VertiManejoTr -0.5
5.6  axis VertiManejoTr 0
5.6  press frenoTr
6.8  release frenoTr
7.0  press Acoplado
7.1  release Acoplado
7.5  axis VertiManejoTr 0.6
)";

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The median of paired quotients and their spread (the 10th to 90th percentile).
struct Quotients {
  std::vector<double> values;
  void add(double a, double b) {
    if (b > 0) values.push_back(a / b);
  }
  void report(benchmark::State& state, const std::string& name) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[static_cast<size_t>(q * (values.size() - 1))]; };
    state.counters[name] = at(0.5);
    state.counters[name + "_p10"] = at(0.1);
    state.counters[name + "_p90"] = at(0.9);
  }
};

// Sums of paired times in batches, so one sample is long enough for the clock.
struct Pairs {
  double a = 0, b = 0;
  int n = 0;
  Quotients quotients;
  void add(double ta, double tb, int batch = 16) {
    a += ta, b += tb;
    if (++n % batch == 0) quotients.add(a - lastA, b - lastB), lastA = a, lastB = b;
  }
  double lastA = 0, lastB = 0;
};

// The game's engine with all its systems, on the first level, played to the tow.
struct Level : HeadlessGame {
  Script script;
  double playTime = 0;
  std::string error;

  explicit Level(bool draw) {
    Options options;
    options.drawEveryFrame = draw;
    if (start(options, &error)) restart();
  }
  bool ok() const { return host && error.empty(); }

  // Loads the level again and plays it to the tow.
  void restart() {
    if (!engine->loadScene("Level1", &error)) return;
    script = Script();
    if (!script.parse(kTowScript, "tow", &error)) return;
    for (playTime = 0; playTime < kTowFrom; playTime += kFrameDt) frame();
  }
  void frame() {
    host->beginFrame(*engine);
    script.runInputs(playTime, *engine);
    engine->runFrame(kFrameDt);
    host->endFrame();
  }
  physics::PhysicsWorld& backend() { return scene().system<PhysicsWorld>()->backend(); }
};

void BM_LevelStepRatio(benchmark::State& state) {
  Level level(false);
  if (!level.ok()) return state.SkipWithError(level.error.c_str());
  Pairs pairs;
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerRun == 0) {
      state.PauseTiming();
      level.restart();
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    level.scene().fixedStep(kFixedDt);
    const auto t1 = Clock::now();
    level.backend().step(kFixedDt);
    const auto t2 = Clock::now();
    pairs.add(seconds(t0, t1), seconds(t1, t2));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["step_us"] = 1e6 * pairs.a / n;
  state.counters["backend_us"] = 1e6 * pairs.b / n;
  pairs.quotients.report(state, "ratio");
}
BENCHMARK(BM_LevelStepRatio)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_LevelFrameHeadless(benchmark::State& state) {
  Level level(false);
  if (!level.ok()) return state.SkipWithError(level.error.c_str());
  constexpr double kStepsPerFrame = kFrameDt / kFixedDt;
  Pairs pairs;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % kStepsPerRun == 0) {
      state.PauseTiming();
      level.restart();
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    level.frame();
    level.playTime += kFrameDt;
    const auto t1 = Clock::now();
    level.scene().fixedStep(kFixedDt);
    const auto t2 = Clock::now();
    pairs.add(seconds(t0, t1), seconds(t1, t2) * kStepsPerFrame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = 1e6 * pairs.a / n;
  state.counters["x_real_time"] = n * kFrameDt / pairs.a;
  pairs.quotients.report(state, "ratio");
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The level frame, the 100-cube probe and an empty frame in turn on one context.
void BM_DrawRatio(benchmark::State& state) {
  Level level(true);
  if (!level.ok() || !level.host->hasGpu()) return state.SkipWithError(("no headless GL: " + level.error).c_str());
  render::Renderer& renderer = *level.host->renderer();
  render::GpuContext& context = *level.host->context();
  const render::Frame cubes = render::cubeField(renderer, 100);
  UiInputRouter idle;
  auto drawCubes = [&] {
    renderer.hud().clear();
    renderer.render(cubes, context.beginFrame());
    glFinish();
  };
  auto drawEmpty = [&] {
    const render::Frame& drawn = level.scene().system<RenderSystem>()->lastFrame();
    render::Frame empty;
    empty.camera = drawn.camera;
    empty.sky = drawn.sky;
    empty.sun = drawn.sun;
    empty.sun.shadows = false;
    empty.ground = drawn.ground;
    const render::RenderTarget target = context.beginFrame();
    drawUi(layoutUi(level.scene(), Vec2(target.size)), idle, level.host->assets(), renderer.hud());
    renderer.render(empty, target);
    glFinish();
  };
  auto drawLevel = [&] {
    level.frame();
    level.playTime += kFrameDt;
    glFinish();
  };
  for (int warm = 0; warm < 3; ++warm) drawLevel(), drawCubes(), drawEmpty();
  Pairs toCubes, toEmpty;
  double levelSeconds = 0;
  int frames = 0;
  for (auto _ : state) {
    if (++frames % kStepsPerRun == 0) {
      state.PauseTiming();
      level.restart();
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    drawLevel();
    const auto t1 = Clock::now();
    drawCubes();
    const auto t2 = Clock::now();
    drawEmpty();
    const auto t3 = Clock::now();
    toCubes.add(seconds(t0, t1), seconds(t1, t2), 1);
    toEmpty.add(seconds(t0, t1), seconds(t2, t3), 1);
    levelSeconds += seconds(t0, t1);
  }
  state.counters["level_ms"] = 1e3 * levelSeconds / static_cast<double>(state.iterations());
  drawLevel();  // the counts of a level frame (the empty frame was drawn last)
  const render::FrameStats& s = renderer.stats();
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["vertices"] = s.vertices;
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["shadow_triangles"] = s.shadowTriangles;
  state.counters["shadow_vertices"] = s.shadowVertices;
  toCubes.quotients.report(state, "ratio");
  toEmpty.quotients.report(state, "x_empty");
}
BENCHMARK(BM_DrawRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The game binary beside this one, started for one drawn frame of the level. Its
// --watch line, printed once the frame's draws are issued, comes through a pipe.
void BM_StartToFirstFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path game = executableDir() / "halvaro";
  if (!fs::exists(game)) return state.SkipWithError(("no game binary at " + game.string()).c_str());
  std::vector<double> ms, issuedMs;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) return state.SkipWithError("no pipe for the game's output");
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
      close(out[0]);
      if (dup2(out[1], STDOUT_FILENO) < 0 || !freopen("/dev/null", "w", stderr)) _exit(126);
      execl(game.c_str(), game.c_str(), "--headless", "--scene", "Level1", "--frames", "1", "--draw-every-frame",
            "--watch", "0.01", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256];
    double issued = -1;
    while (lines && std::fgets(line, sizeof line, lines))
      if (issued < 0 && std::strncmp(line, "watch ", 6) == 0) issued = 1e3 * seconds(t0, Clock::now());
    if (lines) std::fclose(lines);
    else close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ms.push_back(1e3 * seconds(t0, Clock::now()));
    issuedMs.push_back(issued);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || issued < 0)
      return state.SkipWithError("the game did not run to its frame");
  }
  std::sort(ms.begin(), ms.end());
  std::sort(issuedMs.begin(), issuedMs.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["min_ms"] = ms.front();
  state.counters["max_ms"] = ms.back();
  state.counters["issued_ms"] = issuedMs[issuedMs.size() / 2];
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
