/*
 * Small scene behaviours: two components move their object by a rate times dt, one toggles another
 * object from a timed coroutine, and one keeps a count that its label follows. The describe
 * functions register members by name, and "Blink" here is the name Blinker's onStart passes to
 * startSequence.
 */
#include "app/sandbox/SandboxComponents.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Spinner::onUpdate(float dt) {
  object().setLocalRotation(object().localRotation() * quatAngleAxis(degreesPerSecond * dt, {0, 1, 0}));
}

void Spinner::describe(ClassInfo<Spinner>& c) {
  c.field("degreesPerSecond", &Spinner::degreesPerSecond);
  c.operation("Reverse", &Spinner::Reverse);
}

Sequence Blinker::Blink() {
  while (true) {
    co_await waitSeconds(interval);
    // Only the toggle needs a target; blinks rises on each pass even when there is none.
    if (Object* o = target.get()) o->setActive(!o->activeSelf());
    ++blinks;
  }
}

void Blinker::describe(ClassInfo<Blinker>& c) {
  c.field("target", &Blinker::target);
  c.field("interval", &Blinker::interval);
  c.field("blinks", &Blinker::blinks);
  c.sequence("Blink", &Blinker::Blink);
}

void Counter::Increment() {
  ++count;
  if (label) label->text = "Presses: " + std::to_string(count);
}

void Counter::Add(const std::string& amount) {
  // atoi gives 0 for text that doesn't begin with a number, so such an amount leaves the count
  // unchanged, while "-2" lowers it by two.
  count += std::atoi(amount.c_str());
  if (label) label->text = "Presses: " + std::to_string(count);
}

void Counter::describe(ClassInfo<Counter>& c) {
  c.field("count", &Counter::count);
  c.field("label", &Counter::label);
  c.operation("Increment", &Counter::Increment);
  c.operation("Add", &Counter::Add);
}

void StickMover::onUpdate(float dt) {
  VirtualControls& vc = scene().controls();
  Vec3 step(vc.axis(horizontalAxis), 0, vc.axis(verticalAxis));
  object().setLocalPosition(object().localPosition() + step * speed * dt);
}

void StickMover::describe(ClassInfo<StickMover>& c) {
  c.field("horizontalAxis", &StickMover::horizontalAxis);
  c.field("verticalAxis", &StickMover::verticalAxis);
  c.field("speed", &StickMover::speed);
}

}  // namespace halvaro
