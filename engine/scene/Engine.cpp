#include "engine/scene/Engine.h"

#include <cmath>
#include <utility>

#include <fstream>
#include <sstream>

#include "engine/base/Check.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/InputTap.h"
#include "engine/scene/ReplayInput.h"
#include "engine/scene/SceneLoader.h"
#include "engine/base/InputFile.h"

namespace halvaro {

std::string validate(const EngineSettings& s) {
  // A step of 0 s would never use up the frame's time: the fixed-step loop would not end.
  if (!(s.fixedDeltaTime > 0) || !std::isfinite(s.fixedDeltaTime)) return "fixedDeltaTime must be > 0 seconds";
  if (!(s.maxFrameTime >= s.fixedDeltaTime) || !std::isfinite(s.maxFrameTime))
    return "maxFrameTime must be at least fixedDeltaTime";
  return "";
}

Engine::Engine(EngineSettings settings, const ComponentRegistry& registry)
    : settings_(std::move(settings)), registry_(registry) {
  HALVARO_CHECK(validate(settings_).empty(), "Engine: invalid EngineSettings: " + validate(settings_));
  prefs_ = std::make_unique<Prefs>(settings_.prefsFile);
  platform_ = std::make_unique<Platform>();
  if (!settings_.bindingsFile.empty()) {
    std::string err;
    if (!bindings_.loadFile(settings_.bindingsFile, &err)) Log::error(err);
    std::string text, unread;  // an unreadable file is reported by loadFile just above
    InputFile::read(settings_.bindingsFile, &text, &unread);
    bindingsDigest_ = replayDigest(text);
  } else {
    bindingsDigest_ = replayDigest("");
  }
  for (const char* axis : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"})
    input_.setAxisScale(axis, bindings_.pointerScale(axis));
}

std::unique_ptr<Prefs> Engine::swapPrefs(std::unique_ptr<Prefs> prefs) {
  std::swap(prefs, prefs_);
  return prefs;
}

Engine::~Engine() { scene_.reset(); }

void Engine::addSystem(const std::string& section, SystemFactory factory) {
  if (!factories_.count(section)) factoryOrder_.push_back(section);
  factories_[section] = std::move(factory);
}

bool Engine::loadScene(const std::string& name, std::string* error) {
  std::string text, file;
  if (!SceneLoader::readSceneFile(settings_.scenesDir, name, &text, &file, error)) return false;
  return loadSceneText(file, text, error, name + ".json");
}

bool Engine::loadSceneText(const std::string& name, const std::string& text, std::string* error,
                           const std::string& fileInScenes) {
  // The new scene is built beside the old one, which stays when the file is refused.
  std::string sceneName = SceneLoader::sceneNameOf(name);
  auto fresh = std::make_unique<Scene>(*this, sceneName, registry_);
  for (auto& section : factoryOrder_) fresh->addSystem(factories_[section](*fresh));
  SceneLoader loader(registry_, factories_, factoryOrder_);
  if (!loader.load(*fresh, text, name, error)) return false;
  scene_.reset();
  scene_ = std::move(fresh);
  buttonKeys_.forgetScene();
  accumulator_ = 0;
  for (auto& s : scene_->systems()) s->onSceneLoaded();
  sceneFiles_ = loader.prefabsRead();
  sceneFiles_[fileInScenes.empty() ? name : fileInScenes] = replayDigest(text);
  if (tap_) tap_->sceneLoaded(*this);
  return true;
}

void Engine::runFrame(float realDt) {
  // 0. The last frame's key taps lift; a replay's recorder notes the frame's input
  //    here, and its player replaces it.
  buttonKeys_.lift(*this);
  if (tap_) realDt = tap_->frameInput(*this, realDt);
  ++frames_;
  realTime_ += realDt;
  Scene& scene = *scene_;
  const float dt = realDt * timeScale_;  // the time scale applies here, and only here

  // 1. Input: one capture per frame; edges are between this capture and the last. The
  //    HUD turns this frame's touches into presses and control values before the
  //    virtual controls take them in.
  buttonKeys_.press(*this);  // keys that tap on-screen buttons put their fingers down
  input_.capture(realDt);
  scene.beginFrame(dt);
  if (uiHandler_) uiHandler_(*this);
  // The sum of two counts that only grow moves whenever either does.
  scene.controls().capture(input_, &bindings_, scene.structureChanges() + scene.switchChanges());

  // 2. Scripted presses of this frame.
  for (auto& action : std::exchange(posted_, {})) action.run();

  // 3. Fixed steps from the accumulator, capped so a slow frame cannot snowball.
  accumulator_ += std::min(dt, settings_.maxFrameTime);
  const float fixedDt = settings_.fixedDeltaTime;
  while (accumulator_ + 1e-9 >= fixedDt) {
    scene.fixedStep(fixedDt);
    accumulator_ -= fixedDt;
  }

  // 4. Per-frame steps, 5. timed sequences, 6. late steps.
  scene.update(dt);
  scene.resumeSequences();
  scene.lateUpdate(dt);

  // 7. Deferred destruction, 8. drawing and sound.
  scene.destroyPending();
  scene.frameEnd(dt);

  // 9. A scene load asked for during the frame replaces the scene now.
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::string err;
    if (!loadScene(name, &err)) Log::error("cannot load scene \"" + name + "\": " + err);
  }
}

}  // namespace halvaro
