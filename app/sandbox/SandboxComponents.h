// Toy components of the "Sandbox" demo scene: they exercise the engine (steps,
// sequences, controls, buttons) without any of the game's machines.
#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

// Turns its object about its local up axis.
class Spinner : public Component {
 public:
  float degreesPerSecond = 90;
  void onUpdate(float dt) override;
  void Reverse() { degreesPerSecond = -degreesPerSecond; }
  static void describe(ClassInfo<Spinner>& c);
};

// Switches an object on and off every `interval` seconds, in a timed sequence.
class Blinker : public Component {
 public:
  Ref<Object> target;
  float interval = 0.5f;  // seconds
  int blinks = 0;         // state: toggles so far
  void onStart() override { startSequence("Blink"); }
  Sequence Blink();
  static void describe(ClassInfo<Blinker>& c);
};

// Counts button presses and shows the count.
class Counter : public Component {
 public:
  int count = 0;
  Ref<Text> label;
  void Increment();
  void Add(const std::string& amount);
  static void describe(ClassInfo<Counter>& c);
};

// Moves its object on the ground plane from two virtual axes, in metres per second.
class StickMover : public Component {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float speed = 3;
  void onUpdate(float dt) override;
  static void describe(ClassInfo<StickMover>& c);
};

}  // namespace halvaro
