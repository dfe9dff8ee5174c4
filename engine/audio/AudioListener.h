// The ear of the scene, usually on the camera: spatial sources are heard from its
// object's position and facing. With none, the ear stays at the world origin facing +z.
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class AudioListener : public Component {
 public:
  void onLoad() override;
  static void describe(ClassInfo<AudioListener>& c) {}
};

}  // namespace halvaro
