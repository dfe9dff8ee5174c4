#include "app/GameComponents.h"

#include <filesystem>

#include "app/Options.h"
#include "app/sandbox/SandboxComponents.h"
#include "engine/input/TouchControl.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#ifdef HALVARO_HAS_audio
#include "engine/audio/Audio.h"
#endif

namespace halvaro {

void registerAllComponents(ComponentRegistry& r) {
  // UI model and touch controls.
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<TouchStick>("TouchStick");
  r.add<TouchAxis>("TouchAxis");
  r.add<TouchButton>("TouchButton");
#ifdef HALVARO_HAS_audio
  registerAudioComponents(r);
#endif
  // The Sandbox demo.
  r.add<Spinner>("Spinner");
  r.add<Blinker>("Blinker");
  r.add<Counter>("Counter");
  r.add<StickMover>("StickMover");
}

void addAllSystems(Engine& engine, const Options& options) {
#ifdef HALVARO_HAS_audio
  // Headless runs are silent on purpose: no device is opened, sources still keep time.
  AudioSettings audio;
  if (options.headless) audio.device.output = audio::AudioDeviceSettings::Output::None;
  addAudioSystem(engine, audio);
#endif
}

namespace {
std::string firstExisting(const char* sub) {
  namespace fs = std::filesystem;
  if (const char* home = std::getenv("HALVARO_HOME"); home && fs::exists(fs::path(home) / sub))
    return (fs::path(home) / sub).string();
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (fs::path p : {exe / sub, exe.parent_path() / sub, fs::path(HALVARO_SOURCE_DIR) / sub})
    if (fs::exists(p)) return p.string();
  return sub;
}
}  // namespace

std::string gameScenesDir() { return firstExisting("scenes"); }
std::string gameDataDir() { return firstExisting("data"); }

}  // namespace halvaro
