// The carrier's crane power as the carrier's other hydraulics see it: the outriggers
// move only while it is on, and each of their motion steps works the engine. The crane
// (crane/ZKTCompactCrane) is it; the outriggers find it on their own object.
#pragma once

namespace halvaro {

class CranePower {
 public:
  virtual bool cranePowered() const = 0;
  // Eases the carrier's engine sound toward its working pitch, for one frame's motion.
  virtual void SoundPitchCrane() = 0;

 protected:
  ~CranePower() = default;
};

}  // namespace halvaro
