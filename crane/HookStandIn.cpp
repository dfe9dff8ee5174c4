/*
 * Switches the hook between stowed and released by adding or destroying the PhysicsBody on its own
 * object. That body is the only record of the state, so Toggle and the guards look it up afresh
 * instead of keeping a flag.
 */
#include "crane/HookStandIn.h"

#include "crane/ZKTCompactCrane.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void HookStandIn::Release() {
  // A second call must not add a second body or switch the panels again.
  if (object().getComponent<PhysicsBody>()) return;
  object().addComponent<PhysicsBody>()->isKinematic = true;
  // Without a crane among the parents only the body changes.
  if (ZKTCompactCrane* crane = object().getComponentInParent<ZKTCompactCrane>()) {
    crane->PanelPatas->setActive(false);
    crane->PanelPluma->setActive(true);
  }
}

void HookStandIn::Stow() {
  PhysicsBody* body = object().getComponent<PhysicsBody>();
  if (!body) return;
  body->destroy();
  if (ZKTCompactCrane* crane = object().getComponentInParent<ZKTCompactCrane>()) {
    crane->PanelPluma->setActive(false);
    crane->PanelPatas->setActive(true);
  }
}

void HookStandIn::Toggle() {
  if (object().getComponent<PhysicsBody>()) Stow();
  else Release();
}

void HookStandIn::onUpdate(float) {
  if (scene().controls().buttonDown("ButtonHook")) Toggle();
}

void HookStandIn::describe(ClassInfo<HookStandIn>& c) {
  c.operation("Release", &HookStandIn::Release);
  c.operation("Stow", &HookStandIn::Stow);
  c.operation("Toggle", &HookStandIn::Toggle);
}

}  // namespace halvaro
