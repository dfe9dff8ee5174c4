// The button that shows the interstitial prepared first in this run, if it has
// loaded; before that it does nothing.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class LanzarIntersticial : public Component {
 public:
  void MostrarInterstcial();
  static void describe(ClassInfo<LanzarIntersticial>& c);
};

}  // namespace halvaro
