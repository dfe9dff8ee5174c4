// Stand-in for the outriggers until its own code lands: an enabled flag and
// only the fields the machine selector uses. The real class takes its place with the
// same name and fields.
#pragma once

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

class ZKTCompactSupport : public Component {
 public:
  static void describe(ClassInfo<ZKTCompactSupport>&) {}
};

}  // namespace halvaro
