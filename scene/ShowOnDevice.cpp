#include "scene/ShowOnDevice.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void ShowOnDevice::onLoad() {
  if (engine().platform().touchScreen != touchScreen) object().setActive(false);
}

void ShowOnDevice::onUpdate(float) {
  if (shownFor > 0 && scene().time() >= shownFor) object().setActive(false);
}

void ShowOnDevice::describe(ClassInfo<ShowOnDevice>& c) {
  c.field("touchScreen", &ShowOnDevice::touchScreen);
  c.field("shownFor", &ShowOnDevice::shownFor).optional();
}

}  // namespace halvaro
