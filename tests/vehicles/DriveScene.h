// A fixture for the road vehicles: the "DriveTest" scene (carrier, tractor, trailer on
// flat ground) loaded headless, with helpers to step and to drive.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/HeadlessGame.h"
#include "scene/MenuSceneSym.h"
#include "tests/GameFiles.h"
#include "vehicles/ZKTCompactCar.h"
#include "vehicles/ZKTTrailer.h"
#include "vehicles/ZKTTruckController.h"

namespace halvaro::test {

class DriveScene : public ::testing::Test, public HeadlessGame {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(start(headlessOptions(), &err)) << err;
    ASSERT_TRUE(engine->loadScene("DriveTest", &err)) << err;
    step();
  }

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
};

}  // namespace halvaro::test
