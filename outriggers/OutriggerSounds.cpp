/*
 * Compares the beams, jacks and pads with the snapshot of the frame before and plays sounds on the
 * differences. onStart takes the first snapshot; each late update compares, plays, then stores the
 * new one.
 */
#include "outriggers/OutriggerSounds.h"

#include <cassert>

#include "engine/scene/ClassInfo.h"
#include "outriggers/ZKTCompactSupport.h"

namespace halvaro {

std::array<OutriggerSounds::Seen, 4> OutriggerSounds::look() const {
  ZKTCompactSupport* support = support_.get();
  if (!support) support_ = support = object().getComponent<ZKTCompactSupport>();  // once, and again should it go
  assert(support && "OutriggerSounds: no ZKTCompactSupport on its object");
  std::array<Seen, 4> now{};
  auto corners = support->corners();
  for (size_t i = 0; i < corners.size(); ++i) {
    const ZKTCompactSupport::Corner& c = corners[i];
    now[i] = {c.beam->localPosition(), c.jack->localPosition(), c.pad->parent() == c.underJack.get()};
  }
  return now;
}

// Without this first look, pads already set in the scene would thud on the first frame.
void OutriggerSounds::onStart() { seen_ = look(); }

void OutriggerSounds::onLateUpdate(float) {
  const std::array<Seen, 4> now = look();
  bool moving = false, padSet = false;
  for (size_t i = 0; i < now.size(); ++i) {
    moving |= now[i].beam != seen_[i].beam || now[i].jack != seen_[i].jack;
    // True just on the frame a pad becomes set; several at once share one thud.
    padSet |= now[i].padSet && !seen_[i].padSet;
  }
  // Started only when silent, so the loop is not restarted on each moving frame.
  if (moving && !motor->isPlaying()) motor->Play();
  // moving_ holds the last frame's answer, so the run-down plays once per stop.
  if (!moving && moving_) {
    motor->Stop();
    stop->Play();
  }
  if (padSet) pad->Play();
  moving_ = moving;
  seen_ = now;
}

void OutriggerSounds::describe(ClassInfo<OutriggerSounds>& c) {
  c.field("motor", &OutriggerSounds::motor);
  c.field("stop", &OutriggerSounds::stop);
  c.field("pad", &OutriggerSounds::pad);
}

}  // namespace halvaro
