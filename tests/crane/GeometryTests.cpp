// The crane's scene geometry in motion: the cylinders stay whole between their mounts,
// the boom head lands where the pose puts it, and the load-moment readout measures it.
#include "CraneScene.h"
#include "common/Common.h"
#include "crane/LoadMomentReadout.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Render.h"

namespace halvaro::test {

namespace {
// The carrier prefab's measurements (tools/scenegen/crane.py), metres.
const Vec3 kTurntable{0, 1.9f, -2.4f};   // slewing axis on the carrier
const Vec3 kPivot{-0.25f, 1.45f, -0.9f};  // boom pivot on the turntable
const Vec3 kHeadRetracted{0, -0.45f, 9.7f};  // rope point from the pivot, every section in

float visualLength(const Object& member) { return member.child(0)->getComponent<MeshRenderer>()->size.y; }
}  // namespace

class CraneGeometry : public CraneScene {
 public:
  struct Pose {
    float slew, boom;
    std::array<float, 4> out;  // share of each section's travel
    float cabin;
  };
  void put(const Pose& p) {
    ZKTCompactCrane& c = crane();
    c.rotCrane->setLocalRotation(quatAngleAxis(p.slew, Vec3(0, 1, 0)));
    c.arrowUp_Float = p.boom;
    c.arrowUp->setLocalRotation(quatAngleAxis(p.boom, Vec3(-1, 0, 0)));
    std::array<Ref<Object>*, 4> sections{&c.arrow1, &c.arrow2, &c.arrow3, &c.arrow4};
    std::array<Vec3, 4> lo{c.minArrow1, c.minArrow2, c.minArrow3, c.minArrow4};
    std::array<Vec3, 4> hi{c.maxArrow1, c.maxArrow2, c.maxArrow3, c.maxArrow4};
    for (int i = 0; i < 4; ++i) (*sections[i])->setLocalPosition(lo[i] + (hi[i] - lo[i]) * p.out[i]);
    c.arrow_FloatCabin = p.cabin;
    c.arrowCabin->setLocalRotation(quatAngleAxis(p.cabin, Vec3(-1, 0, 0)));
    c.cabin->setLocalRotation(quatAngleAxis(p.cabin, Vec3(1, 0, 0)));
    step();  // the late step aligns the cylinders
  }
  std::vector<Pose> poses() {
    return {{0, 0, {0, 0, 0, 0}, 0},        {0, 78, {1, 1, 1, 1}, 20},    {90, 40, {1, 0.5f, 0, 0}, 10},
            {-135, 10, {1, 1, 1, 0.3f}, 0}, {200, 65, {0.2f, 0, 0, 0}, 15}, {360, 30, {1, 1, 0.7f, 0}, 20}};
  }
};

TEST_F(CraneGeometry, EveryCylinderRodStaysOnItsBarrelsAxisAndInsideItInEveryPose) {
  ZKTCompactCrane& c = crane();
  for (const Pose& p : poses()) {
    put(p);
    for (auto [barrel, rod] : {std::pair{&c.pisA1, &c.pisA2}, std::pair{&c.pisB1, &c.pisB2},
                               std::pair{&c.pisC1, &c.pisC2}}) {
      Object &b = **barrel, &r = **rod;
      Vec3 span = r.position() - b.position();
      float d = glm::length(span);
      Vec3 offAxis = span - b.forward() * glm::dot(span, b.forward());
      EXPECT_LT(glm::length(offAxis), 1e-3f) << b.path() << " boom " << p.boom << " slew " << p.slew;
      EXPECT_LT(glm::dot(r.forward(), b.forward()), -0.99999f) << r.path() << " faces its barrel";
      float barrelLength = visualLength(b), rodLength = visualLength(r);
      EXPECT_GT(barrelLength + rodLength, d + 0.05f) << b.path() << ": the rod never leaves its barrel, boom " << p.boom
                                                     << " cabin " << p.cabin;
      EXPECT_LT(std::max(barrelLength, rodLength), d) << b.path() << ": nothing pokes past a mount";
    }
  }
}

TEST_F(CraneGeometry, BoomHeadStandsWhereThePoseSaysAndTheSectionsStayNested) {
  ZKTCompactCrane& c = crane();
  const float travel = glm::distance(c.minArrow1, c.maxArrow1);
  Object& carrier = c.object();
  Object& head = *scene().findComponent<LoadMomentReadout>()->ropePoint;
  for (const Pose& p : poses()) {
    put(p);
    float out = (p.out[0] + p.out[1] + p.out[2] + p.out[3]) * travel;
    Vec3 fromPivot = quatAngleAxis(p.boom, Vec3(-1, 0, 0)) * (kHeadRetracted + Vec3(0, 0, out));
    Vec3 expected = kTurntable + quatAngleAxis(p.slew, Vec3(0, 1, 0)) * (kPivot + fromPivot);
    EXPECT_LT(glm::distance(carrier.inverseTransformPoint(head.position()), expected), 1e-3f)
        << "slew " << p.slew << " boom " << p.boom;
    for (auto* s : {&c.arrow1, &c.arrow2, &c.arrow3, &c.arrow4})
      EXPECT_GE((*s)->localPosition().z, 0.2f) << (*s)->path() << ": its rear stays inside the section before";
  }
}

TEST_F(CraneGeometry, LoadMomentRadiusMatchesAHandComputedPose) {
  LoadMomentReadout& r = *scene().findComponent<LoadMomentReadout>();
  tap("PanelGrua");
  // Boom at 30 degrees, all in, slewed a quarter turn: the rope point sits
  // 0.45 sin30 + 9.7 cos30 = 8.6254 m ahead of the pivot, 0.9 m ahead of the axis the
  // pivot is behind, and 0.25 m to the side: radius sqrt(0.25^2 + 7.7254^2) = 7.7295 m.
  put({90, 30, {0, 0, 0, 0}, 20});
  step();
  EXPECT_NEAR(r.radius, 7.7295f, 2e-3f);
  EXPECT_NEAR(r.boomLength, glm::length(kHeadRetracted), 1e-3f);
  EXPECT_EQ(r.radiusText->text, "R 7.7 m");
  EXPECT_EQ(r.angleText->text, "30 deg");
  EXPECT_NEAR(r.ratedTonnes, r.RatedAt(7.7295f), 1e-3f);
  EXPECT_FLOAT_EQ(r.loadTonnes, 0) << "nothing hangs yet";
  EXPECT_EQ(r.percentText->text, "0 %");
}

// The texts are written again only when what they show moves, yet a text changed by
// anything else is put right on the next frame, and a new pose shows at once.
TEST_F(CraneGeometry, ReadoutTextsFollowTheCraneAndMendOtherWrites) {
  LoadMomentReadout& r = *scene().findComponent<LoadMomentReadout>();
  tap("PanelGrua");
  put({90, 30, {0, 0, 0, 0}, 20});
  step();
  ASSERT_EQ(r.radiusText->text, "R 7.7 m");
  const std::string load = r.loadText->text;
  r.radiusText->text = "R ?";
  r.loadText->text.clear();
  step();
  EXPECT_EQ(r.radiusText->text, "R 7.7 m");
  EXPECT_EQ(r.loadText->text, load);
  put({90, 45, {0, 0, 0, 0}, 20});
  step();
  EXPECT_EQ(r.angleText->text, "45 deg");
}

TEST_F(CraneGeometry, ReadoutTurnsAmberAbove90AndRedAbove100PercentOfTheRating) {
  LoadMomentReadout& r = *scene().findComponent<LoadMomentReadout>();
  tap("PanelGrua");
  put({0, 45, {1, 0, 0, 0}, 20});
  hook().Release();
  step();
  float rated = r.ratedTonnes;
  ASSERT_GT(rated, 0.5f);
  Object* load = scene().createObject("TestLoad");
  load->setPosition(r.ropePoint->position() - Vec3(0, 3, 0));
  PhysicsBody* body = load->addComponent<PhysicsBody>();
  body->isKinematic = true;
  HingeJoint* sling = load->addComponent<HingeJoint>();
  sling->connectedBody = crane().hookC1->getComponent<PhysicsBody>();
  struct Case {
    float share;
    Color32 bar;
  };
  for (Case k : {Case{0.5f, Color32{40, 160, 60, 255}}, Case{0.95f, Color32{255, 185, 0, 255}},
                 Case{1.05f, Color32{220, 40, 30, 255}}}) {
    body->mass = rated * k.share * 1000;
    step();
    EXPECT_NEAR(r.loadTonnes, rated * k.share, 1e-3f);
    EXPECT_NEAR(r.percent, k.share * 100, 0.5f);
    EXPECT_EQ(r.percentBar->color, k.bar) << k.share;
  }
  EXPECT_TRUE(crane().onCraneCom_Bool) << "it only reads: nothing is refused";
}

TEST(LoadMomentChart, RatingIsLinearBetweenPointsHeldInsideAndZeroBeyond) {
  LoadMomentReadout r;
  r.ratedCapacity = {{3, 7}, {5, 4}, {10, 2}};
  struct Case {
    float radius, rated;
  };
  for (Case k : {Case{1, 7}, Case{3, 7}, Case{4, 5.5f}, Case{7.5f, 3}, Case{10, 2}, Case{10.01f, 0}})
    EXPECT_FLOAT_EQ(r.RatedAt(k.radius), k.rated) << k.radius;
}

}  // namespace halvaro::test
