// The chase view: a camera that stays behind the active machine's heading, above it,
// looking a little ahead, following smoothly. While the truck tows its trailer it
// stands back far enough to frame both. Placed late in the frame, clear of obstacles.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTTrailer;

class ChaseView : public Component {
 public:
  float distance = 13;       // metres behind the machine's origin, along its heading
  float height = 5.5f;       // metres above the machine's origin
  float lookAhead = 5;       // metres ahead of the machine that the view looks at
  float lookHeight = 1.5f;   // metres above the ground that the view looks at
  float followRate = 4;      // how quickly the view catches up, per second
  float towExtra = 9;        // metres further back (and 0.6 of it higher) while towing
  Ref<ZKTTrailer> trailer;   // the trailer the truck may tow; may be left out
  Ref<Object> truck;         // the truck that tows it; may be left out
  Ref<Object> target;        // state: the machine followed, set by the view switch

  void onLateUpdate(float dt) override;
  // Jumps to the place behind the target at once (when the view is chosen).
  void snap() { snapped_ = false; }
  static void describe(ClassInfo<ChaseView>& c);

 private:
  bool towing() const;
  bool snapped_ = false;
  float yaw_ = 0;          // smoothed heading about the world's up axis, degrees
  Vec3 look_{0, 0, 0};     // smoothed point looked at
};

}  // namespace halvaro
