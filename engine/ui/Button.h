// A UI button: a press calls the operations bound to it in the scene, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

// One binding: an operation of a component, with no argument or one string.
// In a scene file: {"target": "Menu", "component": "MenuManagerF",
//                   "operation": "BtnSimpleLoadScene", "argument": "MenuNiveles"}
struct PressBinding {
  Ref<Component> target;
  std::string component;
  std::string operation;
  std::string argument;
  bool hasArgument = false;
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<PressBinding> onClick;
  static void describe(ClassInfo<Button>& c);

  // Seen and touchable: active, enabled and on an enabled canvas.
  bool shownOnScreen() const;
  // A finger's press: calls the bindings when shown and interactable. Returns
  // false, with the reason, when it calls nothing.
  bool press(std::string* whyNot = nullptr);
  bool bindsOperation(const std::string& operation, const std::string* argument) const;
};

}  // namespace halvaro
