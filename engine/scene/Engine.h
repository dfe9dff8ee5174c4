// The engine: the current scene, the frame loop, the time scale, input, the stored
// settings and the device services. One per run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/ControlBindings.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ButtonAim.h"
#include "engine/scene/ButtonKeys.h"
#include "engine/scene/Scene.h"

namespace halvaro {

class ComponentRegistry;
class InputTap;

struct EngineSettings {
  float fixedDeltaTime = 0.02f;  // seconds per fixed step
  float maxFrameTime = 0.25f;    // seconds: a longer frame runs only this much physics
  std::string scenesDir = "scenes";
  std::string prefsFile;         // "" keeps stored settings in memory
  std::string bindingsFile;      // keyboard and gamepad table; "" for none
};
// "" when an engine can run on the settings, else what is wrong ("fixedDeltaTime must be > 0").
std::string validate(const EngineSettings& settings);

class Engine {
 public:
  using SystemFactory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;

  Engine(EngineSettings settings, const ComponentRegistry& registry);
  ~Engine();

  // A system every scene gets; `section` is its key in scene files ("physics").
  void addSystem(const std::string& section, SystemFactory factory);

  // Loads a scene now, replacing the current one. On a bad file returns false with
  // the error (file, object, component, field) and keeps the current scene.
  bool loadScene(const std::string& name, std::string* error);
  // `fileInScenes`: the file's path in the scenes folder, as replays name it ("" = `name`).
  bool loadSceneText(const std::string& name, const std::string& text, std::string* error,
                     const std::string& fileInScenes = "");
  // Replaces the scene at the end of the current frame (what game code calls).
  void requestScene(const std::string& name) { pendingScene_ = name; }
  const std::string& pendingScene() const { return pendingScene_; }

  // One frame of `realDt` seconds: see Scene.h for the order of its phases.
  void runFrame(float realDt);

  // Runs inside the next frame, right after input capture: the HUD's clicks, and the
  // actions of scripts, land there as a finger's press would. `replayAs` is the script
  // text a replay records for it ("click Next"); "" when it cannot be replayed.
  struct PostedAction {
    std::function<void()> run;
    std::string replayAs;
  };
  void post(std::function<void()> action, std::string replayAs = "") {
    posted_.push_back({std::move(action), std::move(replayAs)});
  }
  std::vector<PostedAction>& postedActions() { return posted_; }
  // Called every frame at that same point (the HUD turns touches into presses there).
  void setUiHandler(std::function<void(Engine&)> handler) { uiHandler_ = std::move(handler); }
  // Where a finger must touch to press the button on each of `buttons` (pixels from the
  // bottom-left of the screen), asked of the HUD in one look at it: for each, whether it
  // can be pressed now, and else why not (hidden, covered, off screen, greyed).
  using UiAim = std::function<void(const std::vector<const Object*>& buttons, std::vector<ButtonAim>* aims)>;
  void setUiAim(UiAim aim) { uiAim_ = std::move(aim); }
  void aimAtButtons(const std::vector<const Object*>& buttons, std::vector<ButtonAim>* aims) const {
    if (uiAim_) return uiAim_(buttons, aims);
    aims->assign(buttons.size(), ButtonAim{false, {0, 0}, "there is no HUD to press it on"});
  }
  // The same for one button: false, with the reason, when it cannot be pressed now.
  bool aimAtButton(const Object& button, Vec2* at, std::string* whyNot) const {
    std::vector<ButtonAim> aims;
    aimAtButtons({&button}, &aims);
    if (!aims[0].pressable) return *whyNot = std::move(aims[0].whyNot), false;
    *at = aims[0].at;
    return true;
  }

  Scene* scene() const { return scene_.get(); }
  Input& input() { return input_; }
  Prefs& prefs() { return *prefs_; }
  Platform& platform() { return *platform_; }
  void setPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }
  const ControlBindings& bindings() const { return bindings_; }
  const EngineSettings& settings() const { return settings_; }
  const ComponentRegistry& registry() const { return registry_; }
  const std::map<std::string, SystemFactory>& systemFactories() const { return factories_; }

  // The global time scale: survives scene loads; 0 stops fixed steps and scaled time.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frames_; }
  double realTime() const { return realTime_; }

  // --- Replays (docs/replays.md) ---
  // The recorder or player called at the input capture point of every frame; null for none.
  void setInputTap(InputTap* tap) { tap_ = tap; }
  InputTap* inputTap() const { return tap_; }
  // Run-wide state kept outside the scenes that a replay starts from (the interstitials'
  // load times): saved as one line of text, restored from it.
  struct RunState {
    std::function<std::string()> save;
    std::function<bool(const std::string&)> restore;
  };
  void addRunState(const std::string& name, RunState state) { runStates_[name] = std::move(state); }
  const std::map<std::string, RunState>& runStates() const { return runStates_; }
  uint64_t bindingsDigest() const { return bindingsDigest_; }
  // The files the current scene was loaded from (path in the scenes folder -> digest).
  const std::map<std::string, uint64_t>& sceneFiles() const { return sceneFiles_; }
  // The stored settings in use from now on (a playback keeps its own in memory); returns
  // the ones it replaces.
  std::unique_ptr<Prefs> swapPrefs(std::unique_ptr<Prefs> prefs);
  void setRealTime(double seconds) { realTime_ = seconds; }

 private:
  EngineSettings settings_;
  const ComponentRegistry& registry_;
  std::map<std::string, SystemFactory> factories_;
  std::vector<std::string> factoryOrder_;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  Input input_;
  ControlBindings bindings_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Platform> platform_;
  std::vector<PostedAction> posted_;
  InputTap* tap_ = nullptr;
  std::map<std::string, RunState> runStates_;
  uint64_t bindingsDigest_ = 0;
  std::map<std::string, uint64_t> sceneFiles_;
  std::function<void(Engine&)> uiHandler_;
  UiAim uiAim_;
  ButtonKeys buttonKeys_;
  float timeScale_ = 1;
  double accumulator_ = 0;
  uint64_t frames_ = 0;
  double realTime_ = 0;
  friend class SceneLoader;
};

}  // namespace halvaro
