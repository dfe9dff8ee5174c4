// Stand-in for the crane superstructure until its own code lands: an enabled flag and
// only the fields the machine selector uses. The real class takes its place with the
// same name and fields.
#pragma once

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

class ZKTCompactCrane : public Component {
 public:
  static void describe(ClassInfo<ZKTCompactCrane>&) {}
};

}  // namespace halvaro
