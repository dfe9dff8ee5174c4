// Prepares the game's interstitial when its scene starts: registers the test device,
// then asks the run's interstitial manager for the game's ad unit.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class CargarIntersticial : public Component {
 public:
  void onStart() override;
  static void describe(ClassInfo<CargarIntersticial>& c);
};

}  // namespace halvaro
