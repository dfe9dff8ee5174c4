// Random player input for soak runs: keys, pointer clicks, touches that press and drag,
// and a gamepad, written into the raw input each frame as a window would, so that it
// reaches the HUD, the touch controls and the game through their own paths. The same
// seed gives the same input, frame by frame, on every build.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace halvaro {

class RandomInput {
 public:
  explicit RandomInput(uint64_t seed) : state_(seed ? seed : 1) {}

  // This frame's input into `raw` (its screenSize says where touches may go).
  void apply(RawInput& raw);

 private:
  uint64_t next();              // xorshift64*: the same numbers with every compiler
  double uniform();             // [0, 1)
  bool chance(double p) { return uniform() < p; }
  Vec2 anywhere(const RawInput& raw);

  uint64_t state_;
  int nextFinger_ = 0;
  struct OwnTouch {
    int id;
    Vec2 drift;  // pixels a frame it is dragged
  };
  std::vector<OwnTouch> touches_;  // its own fingers down now
};

}  // namespace halvaro
