// Shows or hides a panel from a button (a confirmation, a help page).
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class PanelSwitch : public Component {
 public:
  Ref<Object> panel;

  void Show() { panel->setActive(true); }
  void Hide() { panel->setActive(false); }
  void Toggle() { panel->setActive(!panel->activeSelf()); }
  static void describe(ClassInfo<PanelSwitch>& c);
};

}  // namespace halvaro
