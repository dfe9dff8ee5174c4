// A fixture for the road vehicles: the "DriveTest" scene (carrier, tractor, trailer on
// flat ground) loaded headless, with helpers to step and to drive.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/GameComponents.h"
#include "common/GameServices.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "scene/MenuSceneSym.h"
#include "tests/GameFiles.h"
#include "vehicles/ZKTCompactCar.h"
#include "vehicles/ZKTTrailer.h"
#include "vehicles/ZKTTruckController.h"

namespace halvaro::test {

class DriveScene : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllComponents(registry);
    EngineSettings settings;
    settings.scenesDir = gameFolders().scenes;
    engine = std::make_unique<Engine>(settings, registry);
    std::string err;
    ASSERT_TRUE(installGameServices(*engine, gameFolders().data + "/settings.json", &err)) << err;
    host = addAllSystems(*engine, headlessOptions(), &err);
    ASSERT_TRUE(host) << err;
    ASSERT_TRUE(engine->loadScene("DriveTest", &err)) << err;
    step();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->runFrame(kDt);
  }
  void simulate(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f)); }

  Scene& scene() { return *engine->scene(); }
  VirtualControls& controls() { return scene().controls(); }
  ZKTTruckController& truck() { return *scene().findComponent<ZKTTruckController>(); }
  ZKTCompactCar& carrier() { return *scene().findComponent<ZKTCompactCar>(); }
  ZKTTrailer& trailer() { return *scene().findComponent<ZKTTrailer>(); }
  MenuSceneSym& menu() { return *scene().findComponent<MenuSceneSym>(); }
  void key(const char* name, bool down) { engine->input().raw().keys[keyFromName(name)->code] = down; }

  // Selects a machine and waits for its start sequence.
  void startTruck() {
    menu().OnClick_Truck();
    simulate(1.0f);
  }
  void startCarrier() {
    menu().OnClick_Crane_Compact();
    simulate(1.0f);
  }

  static constexpr float kDt = 1.0f / 60.0f;
  ComponentRegistry registry;
  std::unique_ptr<RenderHost> host;  // declared before the engine: outlives its scenes
  std::unique_ptr<Engine> engine;
};

}  // namespace halvaro::test
