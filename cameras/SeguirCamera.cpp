/*
 * Keeps camTransform at a constant offset from the player, without following its turns.
 */
#include "cameras/SeguirCamera.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void SeguirCamera::onStart() {
  // With a player set, the starting gap replaces any offset given earlier.
  if (Object* p = player.get()) offset = object().position() - p->position();
}

void SeguirCamera::onUpdate(float) {
  if (Object* p = player.get()) camTransform->setLocalPosition(p->position() + offset);
}

void SeguirCamera::describe(ClassInfo<SeguirCamera>& c) {
  c.field("player", &SeguirCamera::player).optional();
  c.field("offset", &SeguirCamera::offset);
  c.field("camTransform", &SeguirCamera::camTransform);
}

}  // namespace halvaro
