// Stand-in for the truck tractor's drive until its own code lands: an enabled flag and
// only the fields the machine selector uses. The real class takes its place with the
// same name and fields.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

class ZKTTruckController : public Component {
 public:
  Ref<AudioSource> motorSound;  // the truck's engine sound source
  Ref<PhysicsBody> trucRig;     // the truck's body, frozen while the truck is not active
  static void describe(ClassInfo<ZKTTruckController>& c) {
    c.field("motorSound", &ZKTTruckController::motorSound);
    c.field("trucRig", &ZKTTruckController::trucRig);
  }
};

}  // namespace halvaro
