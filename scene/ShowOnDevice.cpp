/*
 * Deactivates the object at load on the wrong kind of device, and otherwise adds up frame time
 * until shownFor is reached.
 */
#include "scene/ShowOnDevice.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void ShowOnDevice::onLoad() {
  if (engine().platform().touchScreen != touchScreen) object().setActive(false);
}

void ShowOnDevice::onStart() {
  // The finite check is needed for infinity, which passes the first test; NaN already fails it.
  if (shownFor >= 0 && std::isfinite(shownFor)) return;
  Log::error("scene \"" + scene().name() + "\", object \"" + object().path() + "\", ShowOnDevice: \"shownFor\" is " +
             std::to_string(shownFor) + "; it must be 0 (always shown) or seconds; shown as long as the scene runs");
  shownFor = 0;
}

void ShowOnDevice::onUpdate(float dt) {
  // Time under waitWhile is not counted: with shownFor 5, 3 s readable and then 10 s covered still
  // leave 2 s.
  if (shownFor <= 0 || (waitWhile && waitWhile->activeInHierarchy())) return;
  shown += dt;
  if (shown >= shownFor) object().setActive(false);
}

void ShowOnDevice::describe(ClassInfo<ShowOnDevice>& c) {
  c.field("touchScreen", &ShowOnDevice::touchScreen);
  c.field("shownFor", &ShowOnDevice::shownFor).optional();
  c.field("waitWhile", &ShowOnDevice::waitWhile).optional();
  c.field("shown", &ShowOnDevice::shown).optional();
}

}  // namespace halvaro
