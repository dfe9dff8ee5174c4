// Stand-in for the crane carrier's drive until its own code lands: an enabled flag and
// only the fields the machine selector uses. The real class takes its place with the
// same name and fields.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

class ZKTCompactCar : public Component {
 public:
  Ref<AudioSource> motorSound;  // the carrier's engine sound source
  static void describe(ClassInfo<ZKTCompactCar>& c) {
    c.field("motorSound", &ZKTCompactCar::motorSound);
  }
};

}  // namespace halvaro
