/*
 * Reads and writes a button's bindings as JSON and carries them out on a press. Loading checks
 * each binding against the class registry and resolves its target, so a wrong name or a missing
 * argument is reported then and not at the first press. press() calls the operations in their
 * listed order, and bindsOperation() lets other code find a button by what it calls.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace halvaro {

template <>
struct FieldTraits<PressBinding> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "binding {target, component, operation, argument}"; }
  // Returns the error text, or an empty string on success. The binding may be partly filled when
  // an error comes back.
  static std::string read(const Json& j, PressBinding& b, LoadContext& ctx) {
    if (!j.is_object()) return "expected {\"target\", \"component\", \"operation\"}";
    for (auto& [k, v] : j.items())
      if (k != "target" && k != "component" && k != "operation" && k != "argument")
        return "unknown binding field \"" + k + "\"";
    if (!j.contains("target") || !j.contains("component") || !j.contains("operation"))
      return "a binding needs \"target\", \"component\" and \"operation\"";
    if (!j["component"].is_string() || !j["operation"].is_string()) return "component and operation are names";
    b.component = j["component"].get<std::string>();
    b.operation = j["operation"].get<std::string>();
    const ClassInfoBase* info = ctx.registry.find(b.component);
    if (!info) return "unknown component \"" + b.component + "\"";
    const OperationInfo* op = info->operation(b.operation);
    if (!op) return b.component + " has no operation \"" + b.operation + "\"";
    b.hasArgument = j.contains("argument");
    if (b.hasArgument && !j["argument"].is_string()) return "the argument is a string";
    if (b.hasArgument) b.argument = j["argument"].get<std::string>();
    // The argument must be there exactly when the operation takes one; an empty string counts as
    // given.
    if (op->takesString != b.hasArgument)
      return b.operation + (op->takesString ? " takes a string argument" : " takes no argument");
    std::string err;
    // The predicate limits the target to components that match the named class.
    Component* c = ctx.resolveComponent(
        j["target"], [info](const Component& x) { return info->matches(x); }, info->name(), &err);
    if (!c) return err;
    b.target = Ref<Component>(c);
    return "";
  }
  static Json write(const PressBinding& b) {
    Json j{{"target", componentPath(b.target.get())}, {"component", b.component}, {"operation", b.operation}};
    // Keyed on hasArgument, not on the text, so an empty argument is written too and reads back.
    if (b.hasArgument) j["argument"] = b.argument;
    return j;
  }
};

void Button::describe(ClassInfo<Button>& c) {
  c.field("interactable", &Button::interactable);
  c.field("onClick", &Button::onClick);
}

// Says nothing of `interactable`: a greyed button is still shown.
bool Button::shownOnScreen() const { return isActiveAndEnabled() && onEnabledCanvas(object()); }

bool Button::press(std::string* whyNot) {
  auto refuse = [&](const std::string& why) {
    if (whyNot) *whyNot = "button \"" + object().path() + "\" " + why;
    return false;
  };
  if (!shownOnScreen()) return refuse("is hidden");
  if (!interactable) return refuse("is not interactable");
  // Copy first: an operation may load a scene or change this button's bindings.
  std::vector<PressBinding> calls = onClick;
  // A binding whose target is null is skipped, and press() still returns true.
  for (auto& b : calls)
    if (Component* target = b.target.get()) target->call(b.operation, b.hasArgument ? &b.argument : nullptr);
  return true;
}

// One matching binding is enough. A null argument matches with or without one, and the component's
// name is not compared.
bool Button::bindsOperation(const std::string& operation, const std::string* argument) const {
  for (auto& b : onClick)
    if (b.operation == operation && (!argument || (b.hasArgument && b.argument == *argument))) return true;
  return false;
}

}  // namespace halvaro
