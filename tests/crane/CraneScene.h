// A fixture for the crane: the "CraneTest" scene loaded headless with the carrier
// started, and helpers that work the crane through its controls as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/HeadlessGame.h"
#include "crane/ZKTCompactCrane.h"
#include "scene/MenuSceneSym.h"
#include "tests/GameFiles.h"
#include "vehicles/ZKTCompactCar.h"

namespace halvaro::test {

class CraneScene : public ::testing::Test, public HeadlessGame {
 public:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(start(headlessOptions(), &err)) << err;
    ASSERT_TRUE(engine->loadScene("CraneTest", &err)) << err;
    step();
    scene().findComponent<MenuSceneSym>()->OnClick_Crane_Compact();
    simulate(1.0f);
  }

  VirtualControls& controls() { return scene().controls(); }
  ZKTCompactCrane& crane() { return *scene().findComponent<ZKTCompactCrane>(); }
  ZKTCompactCar& car() { return *scene().findComponent<ZKTCompactCar>(); }
  // The hook, released and stowed by its button as a player does (stowing takes the
  // travel position: slew "CENTER", boom indicator 0, boom length 0).
  struct Hook {
    CraneScene& t;
    void Release() { if (!t.crane().hookReleased()) t.tap("ButtonHook"); }
    void Stow() { if (t.crane().hookReleased()) t.tap("ButtonHook"); }
  };
  Hook hook() { return Hook{*this}; }
  void key(Key k, bool down) { engine->input().raw().keys[k.code] = down; }

  // One press of a virtual button: down for a frame, then up for a frame.
  void tap(const char* button) {
    controls().setScriptButton(button, true);
    step();
    controls().setScriptButton(button, false);
    step();
  }
  void hold(const char* button, float seconds) {
    controls().setScriptButton(button, true);
    simulate(seconds);
    controls().setScriptButton(button, false);
  }
  void axis(const char* name, float value, float seconds) {
    controls().setScriptAxis(name, value);
    simulate(seconds);
    controls().setScriptAxis(name, 0);
  }
  void powerOn() { tap("PanelGrua"); }
  // Powered, the cabin tilted past the slewing limit and the hook released.
  void readyToWork() {
    powerOn();
    hold("CabinaUp", 3.0f);
    tap("ButtonHook");
  }
};

}  // namespace halvaro::test
