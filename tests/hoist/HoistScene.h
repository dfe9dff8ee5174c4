// A fixture for the hook, its ropes and the loads: the "HoistTest" scene (the carrier at
// the origin, the truck and trailer beside it, a crate, a beam bundle and a platform)
// loaded headless with the carrier started, and helpers that work the crane and the hook
// through their controls as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/HeadlessGame.h"
#include "crane/ZKTCompactCrane.h"
#include "engine/physics/Physics.h"
#include "hoist/Cargo.h"
#include "hoist/ZKTCompactCable.h"
#include "hoist/ZKTCompactHook.h"
#include "scene/MenuSceneSym.h"
#include "tests/GameFiles.h"

namespace halvaro::test {

class HoistScene : public ::testing::Test, public HeadlessGame {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(start(headlessOptions(), &err)) << err;
    ASSERT_TRUE(engine->loadScene("HoistTest", &err)) << err;
    step();
    menu().OnClick_Crane_Compact();
    simulate(1.0f);
  }

  VirtualControls& controls() { return scene().controls(); }
  MenuSceneSym& menu() { return *scene().findComponent<MenuSceneSym>(); }
  ZKTCompactCrane& crane() { return *scene().findComponent<ZKTCompactCrane>(); }
  ZKTCompactHook& hook() { return *scene().findComponent<ZKTCompactHook>(); }
  Object& hookObject() { return hook().object(); }
  // Loads by their unique names, wherever they ride.
  Object& load(const char* name) { return *scene().findByName(name); }
  Cargo& cargo(const char* name) { return *load(name).getComponent<Cargo>(); }
  void key(const char* name, bool down) { engine->input().raw().keys[keyFromName(name)->code] = down; }

  // A press of a virtual button held for `frames` frames, then a frame up.
  void tap(const char* button, int frames = 1) {
    controls().setScriptButton(button, true);
    step(frames);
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
  // Braked, then powered: a powered carrier keeps its last wheel values, so it stays
  // braked (else the boom's motion lets it creep on its wheels).
  void powerOn() {
    controls().setScriptButton("freno", true);
    step();
    tap("PanelGrua");
    controls().setScriptButton("freno", false);
  }
  // Powered, the cabin tilted past the slewing limit and the hook released.
  void released() {
    powerOn();
    hold("CabinaUp", 3.0f);
    tap("ButtonHook");
  }
  // Released, with the boom raised for `seconds` (2 degrees a second) and the hook
  // settled under it.
  void raised(float seconds) {
    released();
    axis("OutBrazo", 1, seconds);
    simulate(2.0f);
  }
  // Moves a load standing on the ground to stand under the hook, and lets it settle.
  void placeUnderHook(const char* name) {
    Object& l = load(name);
    const Vec3 p = hook().pointLineHook->position();
    l.setPosition(Vec3(p.x, l.position().y, p.z));
    simulate(0.5f);
  }
};

}  // namespace halvaro::test
