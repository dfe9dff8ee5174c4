// Where a finger must touch to press an on-screen button now, as the HUD answers it
// (see Engine::aimAtButtons).
#pragma once

#include <string>

#include "engine/base/Math.h"

namespace halvaro {

struct ButtonAim {
  bool pressable = false;  // shown, on screen, uncovered and not greyed out
  Vec2 at{0, 0};           // pixels from the bottom-left, when pressable
  std::string whyNot;      // when not: "is not shown", "is covered by \"Panel\"", ...
};

}  // namespace halvaro
