/*
 * Turns trigger events into the level's end, testing the goal's name before the obstacle's tag: an
 * object that bears both wins.
 */
#include "missions/ControlVehiculoMeta.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void ControlVehiculoMeta::onTriggerEnter(const Collision& c) {
  Object* other = c.other.get();
  if (!other) return;
  if (other->name() == kGoalName) {
    PanelWin->setActive(true);
    // Without a body assigned the win still shows; just the freezing is skipped.
    if (PhysicsBody* body = Vehiculo.get()) body->isKinematic = true;
  } else if (other->tag() == kObstacleTag) {
    PanelLost->setActive(true);
    object().destroy();
  }
}

void ControlVehiculoMeta::describe(ClassInfo<ControlVehiculoMeta>& c) {
  c.field("PanelWin", &ControlVehiculoMeta::PanelWin);
  c.field("PanelLost", &ControlVehiculoMeta::PanelLost);
  c.field("Vehiculo", &ControlVehiculoMeta::Vehiculo);
}

}  // namespace halvaro
