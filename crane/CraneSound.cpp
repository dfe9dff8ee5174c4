/*
 * Derives the crane's sounds from movement alone: each late update takes a snapshot of the part
 * poses, compares it with the previous one and starts or stops a loop only when the result
 * changes.
 */
#include "crane/CraneSound.h"

#include "crane/ZKTCompactCrane.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

CraneSound::Poses CraneSound::read() const {
  const ZKTCompactCrane& c = *crane;
  return {c.rotCrane->localRotation(),
          c.arrowUp->localRotation(),
          c.arrowCabin->localRotation(),
          {c.arrow1->localPosition(), c.arrow2->localPosition(), c.arrow3->localPosition(), c.arrow4->localPosition()},
          c.arrowCabinFor->localPosition()};
}

void CraneSound::onLateUpdate(float) {
  Poses now = read();
  // The first frame has nothing to compare with, so it only records. Equality is exact, so a part
  // held at its limit counts as still.
  bool moved = haveLast_ && !(now == last_);
  bool turned = haveLast_ && now.slew != last_.slew;
  last_ = now;
  haveLast_ = true;

  if (moved && !pumping) pumpSound->Play();
  if (!moved && pumping) {
    // The stop clip shares this source, so the loop ends first.
    pumpSound->Stop();
    pumpSound->PlayOneShot(pumpStop);
  }
  if (turned && !slewing) slewSound->Play();
  if (!turned && slewing) slewSound->Stop();
  pumping = moved;
  slewing = turned;
}

void CraneSound::describe(ClassInfo<CraneSound>& c) {
  using S = CraneSound;
  c.field("crane", &S::crane);
  c.field("pumpSound", &S::pumpSound);
  c.field("slewSound", &S::slewSound);
  c.field("pumpStop", &S::pumpStop);
  c.field("pumping", &S::pumping);
  c.field("slewing", &S::slewing);
}

}  // namespace halvaro
