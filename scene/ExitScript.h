// The quit button.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ExitScript : public Component {
 public:
  void clickexit();  // asks the platform to end the game
  static void describe(ClassInfo<ExitScript>& c);
};

}  // namespace halvaro
