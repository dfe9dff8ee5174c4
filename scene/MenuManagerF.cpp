/*
 * Sets the time scale to 1 before requesting the scene, so leaving a paused level does not freeze
 * the next one.
 */
#include "scene/MenuManagerF.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void MenuManagerF::BtnSimpleLoadScene(const std::string& obj) {
  engine().setTimeScale(1);
  engine().requestScene(obj);
}

void MenuManagerF::describe(ClassInfo<MenuManagerF>& c) {
  c.operation("BtnSimpleLoadScene", &MenuManagerF::BtnSimpleLoadScene);
}

}  // namespace halvaro
