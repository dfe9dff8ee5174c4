#include "cameras/ChaseView.h"

#include <cmath>

#include "cameras/ViewClearance.h"
#include "common/LookRotation.h"
#include "engine/scene/ClassInfo.h"
#include "vehicles/ZKTTrailer.h"

namespace halvaro {

bool ChaseView::towing() const {
  // The trailer's flag is true while it is free.
  return trailer && truck && target.get() == truck.get() && !trailer->connected_Bool;
}

void ChaseView::onLateUpdate(float dt) {
  Object* t = target.get();
  if (!t) return;
  const Vec3 f = t->forward();
  const float yaw = std::abs(f.x) + std::abs(f.z) > 1e-4f ? glm::degrees(std::atan2(f.x, f.z)) : yaw_;
  const Vec3 heading(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw)));
  float back = distance, up = height;
  Vec3 look = t->position() + heading * lookAhead;
  if (towing()) {
    // Frame the truck and the trailer: look between them, from further back and higher.
    back += towExtra;
    up += towExtra * 0.6f;
    look = 0.5f * (t->position() + trailer->object().position()) + heading * lookAhead;
  }
  look.y = t->position().y + lookHeight;
  const float k = snapped_ ? 1 - std::exp(-followRate * dt) : 1;
  yaw_ += std::remainder(yaw - yaw_, 360.0f) * k;  // the short way round, even after a U-turn
  const Vec3 smoothed(std::sin(glm::radians(yaw_)), 0, std::cos(glm::radians(yaw_)));
  look_ = glm::mix(look_, look, k);
  snapped_ = true;
  const Vec3 pivot = t->position() + Vec3(0, up * 0.5f, 0);  // above the machine: the line of sight starts there
  const Vec3 wanted = t->position() - smoothed * back + Vec3(0, up, 0);
  const Vec3 at = clearView(scene(), pivot, wanted, t);
  object().setPose(at, lookRotation(look_ - at, Vec3(0, 1, 0)));
}

void ChaseView::describe(ClassInfo<ChaseView>& c) {
  c.field("distance", &ChaseView::distance);
  c.field("height", &ChaseView::height);
  c.field("lookAhead", &ChaseView::lookAhead);
  c.field("lookHeight", &ChaseView::lookHeight);
  c.field("followRate", &ChaseView::followRate);
  c.field("towExtra", &ChaseView::towExtra);
  c.field("trailer", &ChaseView::trailer).optional();
  c.field("truck", &ChaseView::truck).optional();
  c.field("target", &ChaseView::target).optional();
}

}  // namespace halvaro
