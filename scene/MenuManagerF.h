// Menu buttons that change scene: the game's time runs normally again, then the
// named scene replaces the current one (at the end of the frame).
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class MenuManagerF : public Component {
 public:
  void BtnSimpleLoadScene(const std::string& obj);  // obj: the scene's name
  static void describe(ClassInfo<MenuManagerF>& c);
};

}  // namespace halvaro
