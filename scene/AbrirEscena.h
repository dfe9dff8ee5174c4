// A button that loads the scene named in its setting. It leaves the game's time as it
// is, so a scene left this way while paused starts paused.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class AbrirEscena : public Component {
 public:
  std::string Escena;  // the scene's name (its file name in the scenes folder)

  void OnCLik();
  static void describe(ClassInfo<AbrirEscena>& c);
};

}  // namespace halvaro
