#include "scene/ShowOnDevice.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void ShowOnDevice::onLoad() {
  if (engine().platform().touchScreen != touchScreen) object().setActive(false);
}

void ShowOnDevice::describe(ClassInfo<ShowOnDevice>& c) { c.field("touchScreen", &ShowOnDevice::touchScreen); }

}  // namespace halvaro
