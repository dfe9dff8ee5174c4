// A fixture for the outriggers: the crane's test yard with the carrier started, and
// helpers that work the outriggers through their corner buttons and controls as a
// player would. Parked, the carrier's body is left out before the first step, so it
// stands exactly where the scene put it (for distances that must come out exact).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "crane/ZKTCompactCrane.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "outriggers/ZKTCompactSupport.h"
#include "scene/MenuSceneSym.h"
#include "tests/GameFiles.h"
#include "vehicles/ZKTCompactCar.h"

namespace halvaro::test {

inline constexpr std::array<const char*, 4> kCorners{"FL", "FR", "BL", "BR"};

class OutriggerScene : public ::testing::Test, public HeadlessGame {
 public:
  // Loads the yard; `adjust` may change the scene's settings before anything runs.
  template <class F>
  void load(bool parked, F adjust) {
    std::string err;
    ASSERT_TRUE(HeadlessGame::start(headlessOptions(), &err, bindingsFile)) << err;
    ASSERT_TRUE(engine->loadScene("CraneTest", &err)) << err;
    if (parked) object("Carrier")->getComponent<PhysicsBody>()->setEnabled(false);
    adjust(support());
    step();
  }
  void load(bool parked = false) {
    load(parked, [](ZKTCompactSupport&) {});
  }
  // The carrier started (its components switched on), and the crane powered.
  void start() {
    scene().findComponent<MenuSceneSym>()->OnClick_Crane_Compact();
    simulate(1.0f);
  }
  void startPowered() {
    start();
    tap("PanelGrua");
    ASSERT_TRUE(crane().onCraneCom_Bool);
  }

  // A finger on a corner button, in the next frame.
  void press(const char* corner) {
    engine->post([this, corner] {
      std::string why;
      EXPECT_TRUE(button(corner).press(&why)) << corner << ": " << why;
    });
    step();
  }
  void tap(const char* virtualButton) {
    controls().setScriptButton(virtualButton, true);
    step();
    controls().setScriptButton(virtualButton, false);
    step();
  }
  void axis(const char* name, float value, float seconds) {
    controls().setScriptAxis(name, value);
    simulate(seconds);
    controls().setScriptAxis(name, 0);
  }
  void pickAll() {
    for (const char* c : kCorners) press(c);
  }

  Object* object(const std::string& path) { return scene().find(path); }
  VirtualControls& controls() { return scene().controls(); }
  ZKTCompactSupport& support() { return *scene().findComponent<ZKTCompactSupport>(); }
  ZKTCompactCrane& crane() { return *scene().findComponent<ZKTCompactCrane>(); }
  ZKTCompactSupport::Corner corner(int i) { return support().corners()[i]; }
  Button& button(const char* corner) {
    return *object(std::string("Carrier/CanvasCompact/PanelPatas/Corners/") + corner)->getComponent<Button>();
  }
  bool padSet(int i) { return corner(i).pad->parent() == corner(i).underJack.get(); }
  bool padStowed(int i) { return corner(i).pad->parent() == corner(i).stowage.get(); }

  std::string bindingsFile;  // keyboard and gamepad table for the next load; "" for none
};

}  // namespace halvaro::test
