/*
 * Measures the boom and the hanging load each frame, then turns them into a percentage of the
 * chart's rating and shows the result. The measuring runs with the power off too; power decides
 * only whether captions and frames are enabled. Texts are rewritten only when a value or a text
 * has changed, while the bar's colour is set every frame.
 */
#include "crane/LoadMomentReadout.h"

#include <cstring>

#include "common/FixedDecimals.h"
#include "crane/ZKTCompactCrane.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

namespace {
constexpr Color32 kSafe{40, 160, 60, 255}, kNear{255, 185, 0, 255}, kOver{220, 40, 30, 255};
}  // namespace

// With points (4, 10) and (6, 6), a radius of 5 gives 10 + (6 - 10) * (5 - 4) / (6 - 4) = 8
// tonnes. An empty chart rates nothing.
float LoadMomentReadout::RatedAt(float r) const {
  if (ratedCapacity.empty() || r > ratedCapacity.back().x) return 0;
  if (r <= ratedCapacity.front().x) return ratedCapacity.front().y;
  for (size_t i = 1; i < ratedCapacity.size(); ++i) {
    const Vec2 a = ratedCapacity[i - 1], b = ratedCapacity[i];
    // Earlier tests have established r > a.x, so the divisor is positive here.
    if (r <= b.x) return a.y + (b.y - a.y) * (r - a.x) / (b.x - a.x);
  }
  // Reached only by a radius that fails every comparison, such as NaN.
  return ratedCapacity.back().y;
}

// Adds up the masses of bodies whose own unbroken hinge connects straight to the hook's body. A
// stowed hook has no body and so carries nothing.
float LoadMomentReadout::HangingLoad() const {
  PhysicsBody* hookBody = crane->hookC1 ? crane->hookC1->getComponent<PhysicsBody>() : nullptr;
  if (!hookBody) return 0;
  float kg = 0;
  for (Component* c : scene().componentsOfType<HingeJoint>()) {
    const HingeJoint* h = componentAs<HingeJoint>(c);
    if (h->connectedBody.get() != hookBody || h->isBroken()) continue;
    if (PhysicsBody* load = h->object().getComponent<PhysicsBody>()) kg += load->mass;
  }
  return kg / 1000;
}

void LoadMomentReadout::onUpdate(float) {
  const Object& axis = *slewAxis;
  Vec3 up = axis.up();
  Vec3 d = ropePoint->position() - axis.position();
  // Taking away the part of d along the axis leaves the horizontal offset: with up (0, 1, 0), d =
  // (3, 8, 4) becomes (3, 0, 4), a radius of 5.
  radius = glm::length(d - up * glm::dot(d, up));
  boomLength = glm::distance(ropePoint->position(), boomPivot->position());
  loadTonnes = HangingLoad();
  ratedTonnes = RatedAt(radius);
  // A load with no rating reads 999, which avoids dividing by zero and still turns the bar red. 6
  // t against a rating of 8 t reads 75.
  if (loadTonnes <= 0) percent = 0;
  else percent = ratedTonnes > 0 ? loadTonnes / ratedTonnes * 100 : 999;

  bool on = crane->onCraneCom_Bool;
  for (auto& t : captions) t->setEnabled(on);
  for (auto& im : frames) im->setEnabled(on);
  // The texts again only when a value they show has other bits, or a text was changed
  // since (a crane at rest shows the same every frame).
  const std::array<float, 6> values{radius, boomLength, crane->arrowUp_Float, loadTonnes, ratedTonnes, percent};
  const std::array<std::string*, 5> texts{&radiusText->text, &boomText->text, &angleText->text, &loadText->text,
                                          &percentText->text};
  // Comparing bits lets a NaN match itself, so it does not force a rewrite every frame. Before the
  // first write shownFrom_ is empty and the texts are always written.
  bool same = shownFrom_ && std::memcmp(shownFrom_->data(), values.data(), sizeof values) == 0;
  for (size_t i = 0; same && i < texts.size(); ++i) same = *texts[i] == shown_[i];
  if (!same) {
    writeFixed(texts[0], "R ", radius, 1, " m");
    writeFixed(texts[1], "L ", boomLength, 1, " m");
    writeFixed(texts[2], "", crane->arrowUp_Float, 0, " deg");
    writeFixed(texts[3], "", loadTonnes, 1, " / ");
    appendFixed(texts[3], ratedTonnes, 1);
    *texts[3] += " t";
    writeFixed(texts[4], "", percent, 0, " %");
    shownFrom_ = values;
    for (size_t i = 0; i < texts.size(); ++i) shown_[i] = *texts[i];
  }
  // Both limits are exclusive: exactly 90 is still kSafe and exactly 100 still kNear.
  percentBar->color = percent > kRedPercent ? kOver : percent > kAmberPercent ? kNear : kSafe;
}

void LoadMomentReadout::describe(ClassInfo<LoadMomentReadout>& c) {
  using S = LoadMomentReadout;
  c.field("crane", &S::crane);
  c.field("slewAxis", &S::slewAxis);
  c.field("boomPivot", &S::boomPivot);
  c.field("ropePoint", &S::ropePoint);
  c.field("ratedCapacity", &S::ratedCapacity);
  c.field("radiusText", &S::radiusText);
  c.field("boomText", &S::boomText);
  c.field("angleText", &S::angleText);
  c.field("loadText", &S::loadText);
  c.field("percentText", &S::percentText);
  c.field("percentBar", &S::percentBar);
  c.field("captions", &S::captions);
  c.field("frames", &S::frames);
  c.field("radius", &S::radius);
  c.field("boomLength", &S::boomLength);
  c.field("loadTonnes", &S::loadTonnes);
  c.field("ratedTonnes", &S::ratedTonnes);
  c.field("percent", &S::percent);
}

}  // namespace halvaro
