// Until the hook has its own behaviour: releasing gives the hook's object a kinematic
// physics body (which is what the crane reads as a released hook) and shows the boom
// controls in place of the outrigger controls; stowing takes both back. The hook
// button of the operator's controls toggles between the two.
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class HookStandIn : public Component {
 public:
  void Release();
  void Stow();
  void Toggle();  // the on-screen hook button: release a stowed hook, stow a released one
  static void describe(ClassInfo<HookStandIn>& c);
};

}  // namespace halvaro
