// The game binary: options, the engine, the first scene, and the run, headless with
// a fixed frame time or in a window.
#include <malloc.h>
#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVARO_HAS_ASAN 1
#endif
#endif
#ifndef HALVARO_HAS_ASAN
#define HALVARO_HAS_ASAN 0
#endif
#if defined(__SANITIZE_ADDRESS__) || HALVARO_HAS_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "app/RunRecorder.h"
#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"
#include "engine/input/RandomInput.h"
#include "engine/ui/TouchControls.h"
#include "engine/platform/MainLoop.h"
#include "engine/scene/Engine.h"
#include "engine/tools/Inspector.h"
#include "engine/tools/ReplayPlayer.h"
#include "engine/render/ReplayViewer.h"
#include "engine/tools/Script.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserPlatform.h"
#include "engine/tools/web/PageInspector.h"
#endif

using namespace halvaro;

namespace {

int printResults(Engine& engine, const Options& opt) {
  int status = 0;
  for (const std::string& expr : opt.prints) {
    std::string value, err;
    if (evaluateExpression(*engine.scene(), expr, &value, &err)) {
      std::cout << expr << " = " << value << "\n";
    } else {
      std::cerr << "halvaro: --print " << err << "\n";
      status = 1;
    }
  }
  if (opt.hash) std::printf("hash = %016" PRIx64 "\n", sceneHash(*engine.scene()));
  if (opt.printButtons) {
    // What a finger can press, and what is shown but cannot be (covered, off screen).
    const float height = engine.input().screenSize().y;
    auto list = [&](const char* kind, const Object& o) {
      Vec2 at;
      std::string why;
      if (engine.aimAtButton(o, &at, &why))
        std::printf("%s %s at %.0f %.0f\n", kind, o.path().c_str(), at.x, height - at.y);
      else if (why.rfind("is covered", 0) == 0 || why.rfind("is hidden under", 0) == 0 || why == "is off the screen")
        std::printf("%s %s %s\n", kind, o.path().c_str(), why.c_str());
    };
    for (Button* b : engine.scene()->findComponents<Button>()) list("button", b->object());
    for (TouchControl* c : engine.scene()->findComponents<TouchControl>()) list("control", c->object());
  }
  return status;
}

// --watch: the run's state now, as one block a driving program can read as it comes.
void printWatch(Engine& engine, const Options& opt) {
  std::cout << "watch " << engine.scene()->name() << " " << engine.scene()->time() << "\n";
  printResults(engine, opt);
  std::cout << "end" << std::endl;
}

bool writeScreenshot(RenderHost& host, const Options& opt) {
  std::string err;
  if (host.screenshot(opt.screenshot, &err)) {
    std::cout << "screenshot written to " << opt.screenshot << "\n";
    return true;
  }
  std::cerr << "halvaro: no screenshot: " << err << "\n";
  return false;
}

// Soak checks: every object's position finite; "" when so, else the first that is not.
std::string nonFinitePosition(Scene& scene) {
  for (Object* o : scene.allObjects()) {
    Vec3 p = o->position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return o->path();
  }
  return "";
}

long peakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The heap in use now, kB: what is allocated and not yet freed (the allocator may keep
// freed memory from the system, so the resident size would not tell a leak).
long heapInUseKb() {
#if defined(__SANITIZE_ADDRESS__) || HALVARO_HAS_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
  return static_cast<long>(mallinfo2().uordblks / 1024);
#else
  return static_cast<long>(mallinfo().uordblks / 1024);
#endif
}

int runHeadless(Engine& engine, RenderHost& host, const Options& opt) {
  Script script;
  std::string err;
  if (!opt.script.empty() && !script.loadFile(opt.script, &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 1;
  }
  long frames = opt.frames;
  if (frames < 0) {
    double seconds = opt.seconds >= 0 ? opt.seconds : 1.0;
    if (opt.seconds < 0 && !opt.script.empty()) seconds = 0;  // until the script has run
    frames = static_cast<long>(seconds / opt.dt + 0.5);
  }
  bool shot = false;
  std::unique_ptr<RandomInput> random;
  if (opt.randomInput >= 0) random = std::make_unique<RandomInput>(static_cast<uint64_t>(opt.randomInput));
  const long framesPerSecond = std::max(1L, static_cast<long>(1 / opt.dt + 0.5));
  // Soak runs note the heap in use a second after each scene load, with the scene: the
  // same scene, loaded again later, must not hold much more (a leak). Within a level the
  // heap grows with its replay's recording, by design, so only loads are compared.
  const Scene* noted = nullptr;
  double nextWatch = opt.watch;
  auto noteMemory = [&](double t) {
    std::cout << "heap at " << static_cast<long>(t + 0.5) << " s in " << engine.scene()->name() << ": "
              << heapInUseKb() << " kB\n";
    noted = engine.scene();
  };
  for (long k = 0; k < frames || (opt.frames < 0 && opt.seconds < 0 && !script.done()); ++k) {
    double t = k * opt.dt;
    bool last = k + 1 == frames && (opt.frames >= 0 || opt.seconds >= 0);
    if (last && !opt.screenshot.empty()) host.requestDraw();  // software drawing is slow: only what is kept
    host.beginFrame(engine);
    if (random) random->apply(engine.input().raw());
    script.runInputs(t, engine);
    engine.runFrame(static_cast<float>(opt.dt));
    script.runChecks(t, engine, std::cout);
    if (opt.watch > 0 && t + opt.dt >= nextWatch - 1e-9) {
      printWatch(engine, opt);
      nextWatch += opt.watch;
    }
    if (last && !opt.screenshot.empty()) shot = writeScreenshot(host, opt);
    host.endFrame();
    if (random && (k + 1) % framesPerSecond == 0) {
      if (std::string bad = nonFinitePosition(*engine.scene()); !bad.empty()) {
        std::cerr << "halvaro: at " << t << " s in scene " << engine.scene()->name() << ", object \"" << bad
                  << "\" has a position that is not finite\n";
        return 4;
      }
      if ((k + 1) == 60 * framesPerSecond) std::cout << "peak memory at 60 s: " << peakMemoryKb() << " kB\n";
      if (engine.scene() != noted) noteMemory(t);
    }
    if (engine.platform().quitRequested() && !random) break;  // random input goes on past a quit button
  }
  if (random) std::cout << "peak memory at the end: " << peakMemoryKb() << " kB\n";
  if (!opt.screenshot.empty() && !shot) {  // a scripted run ends when its script does: one frame more, drawn
    host.requestDraw();
    host.beginFrame(engine);
    engine.runFrame(static_cast<float>(opt.dt));
    shot = writeScreenshot(host, opt);
    host.endFrame();
  }
  int status = printResults(engine, opt);
  if (!opt.screenshot.empty() && !shot) status = 1;
  if (!script.failures().empty()) {
    std::cerr << "halvaro: " << script.failures().size() << " script line(s) failed\n";
    return 3;
  }
  return status;
}

// A replay played back headless: every recorded frame with its frame time, as fast as
// it goes; the last one drawn when a screenshot is asked for.
int playHeadless(Engine& engine, RenderHost& host, ReplayPlayer& player, const Options& opt) {
  bool shot = false;
  while (!player.done()) {
    const bool last = player.frame() + 1 == player.frameCount();
    if (last && !opt.screenshot.empty()) host.requestDraw();
    host.beginFrame(engine);
    engine.runFrame(0);
    if (last && !opt.screenshot.empty()) shot = writeScreenshot(host, opt);
    host.endFrame();
  }
  int status = printResults(engine, opt);
  if (!opt.screenshot.empty() && !shot) status = 1;
  return status;
}

// The end of a playback: the state must be the recorded run's.
int checkPlayback(Engine& engine, const ReplayPlayer& player, const Options& opt, int status) {
  const uint64_t hash = sceneHash(*engine.scene());
  if (player.done() && hash != player.replay().endHash) {
    std::fprintf(stderr, "halvaro: %s: the playback ended in another state than the recorded run (hash %016" PRIx64
                 ", recorded %016" PRIx64 ")\n", opt.replay.c_str(), hash, player.replay().endHash);
    return 5;
  }
  return status;
}

// What a run owns, on the heap: in the browser the frame loop outlives main's stack.
struct Run {
  Options opt;
  ComponentRegistry registry;
  std::unique_ptr<RenderHost> host;  // the display outlives the engine's scenes
  std::unique_ptr<Engine> engine;
  std::unique_ptr<RunRecorder> runs;      // the run's recording
  std::unique_ptr<ReplayPlayer> player;   // --replay, headless
  std::unique_ptr<ReplayViewer> viewer;   // a replay watched in the window
  long frame = 0;
  double seconds = 0;  // of real time, in a window
  double nextWatch = 0;  // when --watch prints next, in `seconds`
};

// The window's loop: real frame times, until the window closes, the game quits (the
// main menu's Quit), or --frames or --seconds have run (in the browser: until the tab goes).
int runWindow(std::shared_ptr<Run> run) {
  runMainLoop([run](float dt) {
    Engine& engine = *run->engine;
    RenderHost& host = *run->host;
    const Options& opt = run->opt;
    if (host.quitRequested() || engine.platform().quitRequested()) return false;
    if (run->viewer) {  // watching: the viewer runs the frames
      if (run->viewer->frame(dt)) return true;
      if (!opt.replay.empty()) return false;  // --replay ends with its playback
      run->viewer.reset();                    // back to the run, where the replay ended
      return true;
    }
    host.beginFrame(engine);
    engine.runFrame(dt);
    ++run->frame;
    run->seconds += dt;
    if (opt.watch > 0 && run->seconds >= run->nextWatch) {
      printWatch(engine, opt);
      run->nextWatch = run->seconds + opt.watch;
    }
    if (!opt.screenshot.empty() && run->frame == std::max(opt.frames, 2L)) writeScreenshot(host, opt);
    host.endFrame();
    if (run->runs && run->runs->recorder().takeWatchRequest()) {  // "Watch replay" on the win panel
      Replay replay;
      std::string err;
      run->viewer = std::make_unique<ReplayViewer>(engine, host);
      if (!run->runs->current(&replay) || !run->viewer->start(std::move(replay), "this run", &err)) {
        Log::error("no replay to watch: " + (err.empty() ? std::string("this run is not recorded") : err));
        run->viewer.reset();
      }
    }
    return (opt.frames < 0 || run->frame < opt.frames) && (opt.seconds < 0 || run->seconds < opt.seconds);
  });
  return printResults(*run->engine, run->opt);
}

}  // namespace

int main(int argc, char** argv) {
  auto run = std::make_shared<Run>();
  Options& opt = run->opt;
  std::string err;
  if (!parseOptions(argc, argv, &opt, &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 1;
  }
  if (opt.help) {
    std::cout << optionsHelp();
    return 0;
  }

  const GameFolders folders = GameFolders::find(opt.assetsDir);
  registerAllComponents(run->registry);
  EngineSettings settings;
  settings.scenesDir = opt.scenesDir.empty() ? folders.scenes : opt.scenesDir;
  settings.prefsFile = (opt.dataDir.empty() ? defaultDataDir() : opt.dataDir) + "/prefs.json";
  settings.bindingsFile = folders.data + "/bindings.json";
  run->engine = std::make_unique<Engine>(settings, run->registry);
  Engine& engine = *run->engine;
  std::string first = opt.scene.empty() ? "MainMenu" : opt.scene;
#ifdef __EMSCRIPTEN__
  // A page cannot close itself: quitting goes back to the main menu.
  if (!opt.headless) {
    engine.setPlatform(std::make_unique<BrowserPlatform>([e = &engine] { e->requestScene("MainMenu"); }));
    exposeToPage(engine);  // what the browser tests read
  }
#endif
  engine.platform().headless = opt.headless;
  // The game's settings (store, e-mail, advertising), checked before the first scene.
  if (!installGameServices(engine, folders.data + "/settings.json", &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 2;
  }
  // Headless, the GL context and the shaders are made while the first scene loads.
  run->host = addAllSystems(engine, opt, &err, true);
  if (!run->host) {
    std::cerr << "halvaro: " << err << (opt.headless ? "" : " (try --headless)") << "\n";
    return 1;
  }
  auto displayReady = [&] {
    if (run->host->finishStart(&err)) return true;
    std::cerr << "halvaro: " << err << "\n";
    return false;
  };

  const std::string dataDir = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
  if (!opt.replay.empty()) {
    if (!displayReady()) return 1;
    Replay replay;
    bool ok = Replay::readFile(opt.replay, &replay, &err);
    if (ok && opt.headless) {
      run->player = std::make_unique<ReplayPlayer>();
      ok = run->player->start(engine, std::move(replay), opt.replay, &err);
    } else if (ok) {
      run->viewer = std::make_unique<ReplayViewer>(engine, *run->host);
      ok = run->viewer->start(std::move(replay), opt.replay, &err);
      if (ok) run->viewer->setSpeed(static_cast<float>(opt.speed));
    }
    if (!ok) {
      std::cerr << "halvaro: " << err << "\n";
      return 4;
    }
    if (opt.headless) {
      int status = checkPlayback(engine, *run->player, opt, playHeadless(engine, *run->host, *run->player, opt));
      run->player->stop(engine);
      return status;
    }
    const int status = runWindow(run);
    return checkPlayback(engine, run->viewer->player(), opt, status);
  }

  run->runs = std::make_unique<RunRecorder>(engine, opt.record, dataDir + "/replays");
  if (!engine.loadScene(first, &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 2;
  }
  if (!displayReady()) return 1;
  int status = opt.headless ? runHeadless(engine, *run->host, opt) : runWindow(run);
  if (!run->runs->finish(&err)) {
    std::cerr << "halvaro: " << err << "\n";
    if (status == 0) status = 1;
  }
  return status;
}
