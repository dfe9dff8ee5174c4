// The rate button: opens the game's page in the phone's application store.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class RateUs : public Component {
 public:
  void onclick();  // opens "market://details?id=" + the application identifier
  static void describe(ClassInfo<RateUs>& c);
};

}  // namespace halvaro
