// The crane operator's view: from the cabin seat, looking out along the boom, so it
// turns with the slewing crane and tilts with the cabin.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class OperatorView : public Component {
 public:
  Ref<Object> seat;             // the operator cabin
  Vec3 eye{0, 0.95f, 0.26f};    // the operator's eyes at the windscreen, in the cabin's frame, metres
  float lookDown = 14;          // degrees below the cabin's forward

  void onLateUpdate(float dt) override;
  static void describe(ClassInfo<OperatorView>& c);
};

}  // namespace halvaro
