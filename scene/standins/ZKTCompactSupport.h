// Stand-in for the outriggers until its own code lands: an enabled flag and
// only the fields the machine selector and the crane's message strip use. The real
// class takes its place with the same name and fields.
#pragma once

#include "engine/input/Key.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

class ZKTCompactSupport : public Component {
 public:
  Key forKey, supportForward;  // the chord that asks to retract beams (watched by the crane's panel)
  // false: that corner's pad is set under its jack and its beam must not retract
  bool block_FL = true, block_FR = true, block_BL = true, block_BR = true;
  static void describe(ClassInfo<ZKTCompactSupport>& c) {
    using S = ZKTCompactSupport;
    c.field("forKey", &S::forKey);
    c.field("supportForward", &S::supportForward);
    c.field("block_FL", &S::block_FL);
    c.field("block_FR", &S::block_FR);
    c.field("block_BL", &S::block_BL);
    c.field("block_BR", &S::block_BR);
  }
};

}  // namespace halvaro
