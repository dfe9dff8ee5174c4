// Keeps its object only on one kind of device: keyboard hints on a desktop, touch
// hints on a phone. The object is made inactive at its first frame elsewhere, and, with
// `shownFor`, once the player has had that long to read it (a hint at the bottom edge
// must not stay over the machines' controls).
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ShowOnDevice : public Component {
 public:
  bool touchScreen = false;  // shown on touch screens (true) or on keyboard devices (false)
  float shownFor = 0;        // seconds of the scene's time on screen; 0: as long as the scene runs

  void onLoad() override;
  void onUpdate(float dt) override;
  static void describe(ClassInfo<ShowOnDevice>& c);
};

}  // namespace halvaro
