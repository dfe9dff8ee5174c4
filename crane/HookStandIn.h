// Until the hook has its own behaviour: releasing gives the hook's object a kinematic
// physics body (which is what the crane reads as a released hook) and shows the boom
// controls in place of the outrigger controls; stowing takes both back. Bound to
// scripts and tests through its two operations.
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class HookStandIn : public Component {
 public:
  void Release();
  void Stow();
  static void describe(ClassInfo<HookStandIn>& c);
};

}  // namespace halvaro
