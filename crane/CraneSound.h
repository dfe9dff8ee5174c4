// The crane's machine sounds beside the engine: the hydraulic pump's loop while any
// crane motion runs (slew, telescope, boom, cabin tilt or slide) with its stop clip when
// the last one ends, and the slewing ring's hum while the turntable turns. It watches
// the parts move, late in the frame, after the crane's own step.
#pragma once

#include <array>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactCrane;

class CraneSound : public Component {
 public:
  Ref<ZKTCompactCrane> crane;
  Ref<AudioSource> pumpSound;  // its own clip loops the pump
  Ref<AudioSource> slewSound;  // its own clip loops the slewing hum
  AudioClip pumpStop;          // played once on the pump source when the motions end

  bool pumping = false, slewing = false;  // state: what sounded last frame

  void onLateUpdate(float dt) override;
  static void describe(ClassInfo<CraneSound>& c);

 private:
  // The poses of the moving parts, compared frame to frame.
  struct Poses {
    Quat slew, boom, cabin;
    std::array<Vec3, 4> sections;
    Vec3 carriage;
    bool operator==(const Poses&) const = default;
  };
  Poses read() const;
  Poses last_{};
  bool haveLast_ = false;
};

}  // namespace halvaro
