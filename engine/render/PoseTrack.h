// The last two poses of a drawn object at physics ticks, so that drawing can
// interpolate between them (RenderSystem keeps it up to date).
#pragma once

#include "engine/base/Math.h"

namespace halvaro {

struct PoseTrack {
  Vec3 p0{0, 0, 0}, p1{0, 0, 0};  // world positions, metres
  Quat q0{1, 0, 0, 0}, q1{1, 0, 0, 0};
  double t0 = 0, t1 = 0;          // physics time of each, seconds
  bool seen = false;
};

}  // namespace halvaro
