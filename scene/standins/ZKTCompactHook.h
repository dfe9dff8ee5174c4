// Stand-in for the hook until its own code lands: an enabled flag and
// only the fields the machine selector uses. The real class takes its place with the
// same name and fields.
#pragma once

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

class ZKTCompactHook : public Component {
 public:
  bool blockRay_Bool = false;  // true lets the hook cast its downward rays
  static void describe(ClassInfo<ZKTCompactHook>& c) {
    c.field("blockRay_Bool", &ZKTCompactHook::blockRay_Bool);
  }
};

}  // namespace halvaro
