// Until the hook has its own behaviour: releasing gives the hook's object a kinematic
// physics body (which is what the crane reads as a released hook) and shows the boom
// controls in place of the outrigger controls; stowing takes both back. A press of
// "ButtonHook" toggles between the two, as the hook's own button will.
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class HookStandIn : public Component {
 public:
  void Release();
  void Stow();
  void Toggle();  // release a stowed hook, stow a released one
  void onUpdate(float dt) override;
  static void describe(ClassInfo<HookStandIn>& c);
};

}  // namespace halvaro
