// Keeps its object only on one kind of device: keyboard hints on a desktop, touch
// hints on a phone. The object is made inactive at its first frame elsewhere, and, with
// `shownFor`, once the player has had that long to read it (a hint at the bottom edge
// must not stay over the machines' controls); that time waits while `waitWhile` shows
// (a level's objective card covers the hint).
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ShowOnDevice : public Component {
 public:
  bool touchScreen = false;  // shown on touch screens (true) or on keyboard devices (false)
  float shownFor = 0;        // seconds of the scene's time on screen; 0: as long as the scene runs
  Ref<Object> waitWhile;     // optional: the time to read waits while this object is active
  float shown = 0;           // state: seconds it has been readable so far

  void onLoad() override;
  void onStart() override;  // a negative `shownFor` is refused here, with one error
  void onUpdate(float dt) override;
  static void describe(ClassInfo<ShowOnDevice>& c);
};

}  // namespace halvaro
