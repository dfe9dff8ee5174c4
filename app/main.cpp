// The game binary: options, the engine, the first scene, and the run, headless with
// a fixed frame time or in a window.
#include <cinttypes>
#include <cstdio>
#include <iostream>

#include "app/GameComponents.h"
#include "app/Options.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Inspector.h"
#include "engine/scene/Script.h"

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

int runHeadless(Engine& engine, const Options& opt) {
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
  for (long k = 0; k < frames || (opt.frames < 0 && opt.seconds < 0 && !script.done()); ++k) {
    double t = k * opt.dt;
    script.runInputs(t, engine);
    engine.runFrame(static_cast<float>(opt.dt));
    script.runChecks(t, engine, std::cout);
    if (engine.platform().quitRequested()) break;
  }
  int status = printResults(engine, opt);
  if (!script.failures().empty()) {
    std::cerr << "halvaro: " << script.failures().size() << " script line(s) failed\n";
    return 3;
  }
  return status;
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
  Engine engine(settings, registry);
  engine.platform().headless = opt.headless;
  addAllSystems(engine, opt);

  std::string first = opt.scene.empty() ? "Sandbox" : opt.scene;
  if (!engine.loadScene(first, &err)) {
    std::cerr << "halvaro: " << err << "\n";
    return 2;
  }
  if (opt.headless) return runHeadless(engine, opt);
  std::cerr << "halvaro: this build has no window yet; run with --headless\n";
  return 1;
}
