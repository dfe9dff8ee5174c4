// The game binary: options, the engine, the first scene, and the run, headless with
// a fixed frame time or in a window.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <iostream>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Inspector.h"
#include "engine/scene/Script.h"
#include "engine/render/Render.h"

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
  return status;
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
  for (long k = 0; k < frames || (opt.frames < 0 && opt.seconds < 0 && !script.done()); ++k) {
    double t = k * opt.dt;
    bool last = k + 1 == frames && (opt.frames >= 0 || opt.seconds >= 0);
    if (last && !opt.screenshot.empty()) host.requestDraw();  // software drawing is slow: only what is kept
    host.beginFrame(engine);
    script.runInputs(t, engine);
    engine.runFrame(static_cast<float>(opt.dt));
    script.runChecks(t, engine, std::cout);
    if (last && !opt.screenshot.empty()) shot = writeScreenshot(host, opt);
    host.endFrame();
    if (engine.platform().quitRequested()) break;
  }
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

// The window's loop: real frame times (capped at 0.1 s), until the window closes,
// Escape is pressed or the game quits.
int runWindow(Engine& engine, RenderHost& host, const Options& opt) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frame = 0;
  while (!host.quitRequested() && !engine.platform().quitRequested()) {
    auto now = Clock::now();
    float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    host.beginFrame(engine);
    engine.runFrame(dt);
    if (!opt.screenshot.empty() && ++frame == std::max(opt.frames, 2L)) writeScreenshot(host, opt);
    host.endFrame();
    if (opt.frames >= 0 && frame >= opt.frames) break;
  }
  return printResults(engine, opt);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string err;
  if (!parseOptions(argc, argv, &opt, &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 1;
  }
  if (opt.help) {
    std::cout << optionsHelp();
    return 0;
  }

  ComponentRegistry registry;
  registerAllComponents(registry);
  EngineSettings settings;
  settings.scenesDir = opt.scenesDir.empty() ? gameScenesDir() : opt.scenesDir;
  settings.prefsFile = (opt.dataDir.empty() ? defaultDataDir() : opt.dataDir) + "/prefs.json";
  settings.bindingsFile = gameDataDir() + "/bindings.json";
  std::unique_ptr<RenderHost> host;  // the display outlives the engine's scenes
  Engine engine(settings, registry);
  engine.platform().headless = opt.headless;
  // The game's settings (store, e-mail, advertising), checked before the first scene.
  if (!installGameServices(engine, gameDataDir() + "/settings.json", &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 2;
  }
  host = addAllSystems(engine, opt, &err);
  if (!host) {
    std::cerr << "halvaro: " << err << (opt.headless ? "" : " (try --headless)") << "\n";
    return 1;
  }

  std::string first = opt.scene.empty() ? "MainMenu" : opt.scene;
  if (!engine.loadScene(first, &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 2;
  }
  if (opt.headless) return runHeadless(engine, *host, opt);
  return runWindow(engine, *host, opt);
}
