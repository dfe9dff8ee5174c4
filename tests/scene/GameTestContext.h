// A fixture for the game's scene-frame tests: the game's components and services in
// an engine with in-memory stored settings, the game's scenes (or scene text), frames
// of a fixed length, and presses that land inside a frame as a finger's would.
// With sound, the scene's sources play on a loopback device mixed in step with the
// frames, so that "is it sounding" answers in game time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "common/GameServices.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"
#include "tests/GameFiles.h"

namespace halvaro::test {

inline GameSettings testSettings() {
  GameSettings s;
  s.applicationId = "com.halvaro.test";
  s.storeWebHost = "store.example.com";
  s.contactEmail = "makers@halvaro.example";
  s.adUnitId = "ca-app-pub-1234567890123456/1234567890";
  s.testDeviceId = "0123456789ABCDEF0123456789ABCDEF";
  return s;
}

struct GameSetup {
  bool sound = false;     // loopback sound, mixed every frame
  std::string prefsFile;  // "" keeps stored settings in memory
};

class GameTestContext {
 public:
  static constexpr float kDt = 1.0f / 60.0f;  // seconds per frame

  explicit GameTestContext(GameSetup setup = {}) {
    registerAllComponents(registry);
    EngineSettings settings;
    settings.scenesDir = gameFolders().scenes;
    settings.prefsFile = setup.prefsFile;
    engine = std::make_unique<Engine>(settings, registry);
    installGameServices(*engine, testSettings());
    AudioSettings audio;
    audio.soundFolders = {gameFolders().sounds};
    audio.device.output = setup.sound ? audio::AudioDeviceSettings::Output::Loopback
                                      : audio::AudioDeviceSettings::Output::None;
    output = addAudioSystem(*engine, audio);
    addPhysicsSystem(*engine);
    std::string err;
    display = RenderHost::create({}, &err);  // no GPU: scenes load and run, nothing is drawn
    addRenderSystem(*engine, *display);
  }

  // A scene of the game, by name; fails the test with the loader's message.
  void loadScene(const std::string& name) {
    std::string err;
    ASSERT_TRUE(engine->loadScene(name, &err)) << err;
  }
  void loadText(const std::string& json) {
    std::string err;
    ASSERT_TRUE(engine->loadSceneText("test.json", json, &err)) << err;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->runFrame(kDt);
      if (output && output->device().isLoopback()) output->device().render(mixFrames());
    }
  }
  void simulate(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }

  // Presses the button on that object in the next frame, and runs the frame.
  void click(const std::string& buttonPath, bool runFrame = true) {
    engine->post([this, buttonPath] {
      Button* b = find<Button>(buttonPath);
      ASSERT_NE(b, nullptr) << "no button at " << buttonPath;
      std::string why;
      EXPECT_TRUE(b->press(&why)) << why;
    });
    if (runFrame) step();
  }
  // Runs `action` inside the next frame, where presses land, and runs the frame.
  template <class F>
  void inFrame(F action) {
    engine->post(action);
    step();
  }
  void setKey(Key k, bool down) { engine->input().raw().keys[k.code] = down; }

  Scene& scene() { return *engine->scene(); }
  Object* object(const std::string& path) { return scene().find(path); }
  template <class T>
  T* find(const std::string& path) {
    Object* o = scene().find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  template <class T>
  T* first() {
    return scene().findComponent<T>();
  }
  GameServices& services() { return *GameServices::of(scene()); }
  double time() { return scene().time(); }  // scaled seconds since the scene started

  ComponentRegistry registry;
  std::unique_ptr<RenderHost> display;  // declared before the engine: outlives its scenes
  std::unique_ptr<Engine> engine;
  std::shared_ptr<AudioOutput> output;

 private:
  int mixFrames() const { return output->device().settings().loopbackRate / 60; }
};

}  // namespace halvaro::test
