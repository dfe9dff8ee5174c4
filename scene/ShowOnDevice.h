// Keeps its object only on one kind of device: keyboard hints on a desktop, touch
// hints on a phone. The object is made inactive at its first frame elsewhere.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ShowOnDevice : public Component {
 public:
  bool touchScreen = false;  // shown on touch screens (true) or on keyboard devices (false)

  void onLoad() override;
  static void describe(ClassInfo<ShowOnDevice>& c);
};

}  // namespace halvaro
