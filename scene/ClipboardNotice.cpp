/*
 * Polls the share sheet's notice counter and shows the label whenever the count differs from the
 * last one seen.
 */
#include "scene/ClipboardNotice.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

void ClipboardNotice::onStart() {
  // Starting from the current count keeps a notice raised before this scene from showing again.
  if (GameServices* s = GameServices::of(*this)) seen_ = s->shareSheet().noticeCount();
  label->object().setActive(false);
}

void ClipboardNotice::onUpdate(float) {
  GameServices* s = GameServices::of(*this);
  if (!s) return;
  ShareSheet& sheet = s->shareSheet();
  double now = engine().realTime();
  if (sheet.noticeCount() != seen_) {
    seen_ = sheet.noticeCount();
    label->text = sheet.notice();
    label->object().setActive(true);
    // A new notice restarts the time: shown at 10 s and again at 11 s, it hides at 13.5 s.
    shownAt_ = now;
  } else if (shownAt_ >= 0 && now - shownAt_ >= seconds) {
    label->object().setActive(false);
    shownAt_ = -1;
  }
}

void ClipboardNotice::describe(ClassInfo<ClipboardNotice>& c) {
  c.field("label", &ClipboardNotice::label);
  c.field("seconds", &ClipboardNotice::seconds);
}

}  // namespace halvaro
