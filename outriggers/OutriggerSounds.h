// The outriggers' sounds, beside the ZKTCompactSupport on the carrier's object: a
// hydraulic motor loop while any beam or jack moves, its run-down when they all stop,
// and a thud when a ground pad is set under its jack. It only watches the outrigger
// objects, so it hears every motion whoever made it.
#pragma once

#include <array>

#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactSupport;

class OutriggerSounds : public Component {
 public:
  Ref<AudioSource> motor;  // looping motor, played while something moves
  Ref<AudioSource> stop;   // played once when the motion ends
  Ref<AudioSource> pad;    // played once when a pad is set

  void onStart() override;
  void onLateUpdate(float dt) override;  // after the outriggers' per-frame step
  static void describe(ClassInfo<OutriggerSounds>& c);

 private:
  struct Seen {
    Vec3 beam{0.0f}, jack{0.0f};
    bool padSet = false;
  };
  std::array<Seen, 4> look() const;  // FL, FR, BL, BR as they are now
  std::array<Seen, 4> seen_{};
  mutable Ref<ZKTCompactSupport> support_;  // on its own object
  bool moving_ = false;
};

}  // namespace halvaro
