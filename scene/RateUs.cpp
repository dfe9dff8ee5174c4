/*
 * Passes the store link from the shared settings to the platform; without game services a press
 * does nothing.
 */
#include "scene/RateUs.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void RateUs::onclick() {
  if (GameServices* s = GameServices::of(*this)) engine().platform().openUrl(s->settings().storeLink());
}

void RateUs::describe(ClassInfo<RateUs>& c) { c.operation("onclick", &RateUs::onclick); }

}  // namespace halvaro
