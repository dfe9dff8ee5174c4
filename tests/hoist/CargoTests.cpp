// Loads: attaching and releasing with "Conexion", the slings, fixing onto a surface, and
// the hanging load's swing.
#include <cmath>

#include "tests/hoist/HoistScene.h"
#include "vehicles/ZKTTrailer.h"

namespace halvaro::test {
namespace {

class CargoScene : public HoistScene {
 protected:
  // The boom raised, a metre of cable out and the crate under the hook, within reach.
  void crateInReach() {
    raised(5.0f);
    axis("VertSuvBaja", -1, 2.0f);
    placeUnderHook("Crate");
    ASSERT_TRUE(hook().connectedIm->enabled());
  }
  bool hanging(const char* name) {
    Object& l = load(name);
    return !cargo(name).connectedS_Bool && l.getComponent<HingeJoint>() && l.layer() == 8;
  }
  bool freeBody(const char* name) {
    Object& l = load(name);
    return cargo(name).connectedS_Bool && !l.getComponent<HingeJoint>() && l.getComponent<PhysicsBody>() &&
           l.layer() == 12;
  }
};

TEST_F(CargoScene, ConexionAttachesOnlyTheNamedLoadWhileTheCarrierIsActive) {
  crateInReach();
  struct Case {
    const char* what;
    bool live;
    bool inReach;
  };
  for (Case k : {Case{"no name", true, false}, Case{"carrier not active", false, true}}) {
    menu().canvasCompact->setEnabled(k.live);
    Object& crate = load("Crate");
    if (!k.inReach) crate.setPosition(crate.position() + Vec3(4, 0, 0));
    simulate(0.2f);
    tap("Conexion");
    EXPECT_TRUE(freeBody("Crate")) << k.what;
    EXPECT_TRUE(cargo("Crate").blockKey) << k.what;
    EXPECT_FALSE(hook().pointLineHook->getComponent<LineRenderer>()) << k.what;
    EXPECT_TRUE(hook().nameSupportPaltform_Bool) << k.what;
    menu().canvasCompact->setEnabled(true);
  }
  // Another load under the hook: that one hangs, the crate ignores the press.
  placeUnderHook("BeamBundle");
  tap("Conexion");
  EXPECT_TRUE(hanging("BeamBundle"));
  EXPECT_TRUE(freeBody("Crate"));
  tap("Conexion");
  ASSERT_TRUE(freeBody("BeamBundle"));
  Object& bundle = load("BeamBundle");
  bundle.setPosition(bundle.position() + Vec3(0, 0, 8));
  placeUnderHook("Crate");

  // Named and live: the crate hangs on a hinge from the hook's body, at the ray's distance.
  const float distance = hook().hitSupportPlatform->distance;
  tap("Conexion");
  ASSERT_TRUE(hanging("Crate"));
  auto* hinge = load("Crate").getComponent<HingeJoint>();
  EXPECT_EQ(hinge->connectedBody.get(), hookObject().getComponent<PhysicsBody>());
  EXPECT_EQ(hinge->axis, Vec3(0, 1, 0));
  EXPECT_NEAR(hinge->anchor.y, distance, 0.02f);
  EXPECT_EQ(hinge->connectedAnchor, hook().pointLineHook->localPosition());
  for (Object* child : load("Crate").children()) EXPECT_EQ(child->layer(), 8) << child->name();
  EXPECT_FALSE(hook().connectedIm->enabled());
  EXPECT_FALSE(hook().nameSupportPaltform_Bool) << "the name stays on the crate";
  auto* body = load("Crate").getComponent<PhysicsBody>();
  EXPECT_FLOAT_EQ(body->mass, 1500) << "the crate keeps the body it was placed with";
  EXPECT_FLOAT_EQ(body->drag, 0.05f);

  // While it hangs, a hit of the target ray (the bundle under the crate) leaves the lamp
  // and the name as they are; a miss turns the lamp off.
  placeUnderHook("BeamBundle");
  ASSERT_TRUE(hook().hitSupportPlatform);
  EXPECT_FALSE(hook().connectedIm->enabled());
  hook().connectedIm->setEnabled(true);
  simulate(0.2f);
  EXPECT_TRUE(hook().connectedIm->enabled());
  EXPECT_EQ(hook().nameSupportPaltform, std::optional<std::string>("Crate"));
  bundle.setPosition(bundle.position() + Vec3(0, 0, 8));
  simulate(0.2f);
  EXPECT_FALSE(hook().connectedIm->enabled());

  // Not live: no release either.
  menu().canvasCompact->setEnabled(false);
  tap("Conexion");
  EXPECT_TRUE(hanging("Crate"));
  menu().canvasCompact->setEnabled(true);

  tap("Conexion");
  EXPECT_TRUE(freeBody("Crate"));
  EXPECT_FALSE(hook().pointLineHook->getComponent<LineRenderer>());
  EXPECT_EQ(load("Crate").getComponent<ConstantForce>()->force, Vec3(0, -0.02f, 0));
  for (Object* child : load("Crate").children()) EXPECT_EQ(child->layer(), 0) << child->name();
  EXPECT_TRUE(hook().nameSupportPaltform_Bool);
}

TEST_F(CargoScene, EveryPressTogglesOnceWhateverItsLength) {
  crateInReach();
  bool attached = false;
  for (int frames : {1, 5, 30, 1, 30, 5}) {
    tap("Conexion", frames);
    attached = !attached;
    EXPECT_EQ(hanging("Crate"), attached) << frames << "-frame press";
    EXPECT_EQ(freeBody("Crate"), !attached) << frames << "-frame press";
    simulate(0.3f);
  }
}

TEST_F(CargoScene, TheSlingsAreOneEightPointPolylineFromTheHookToEachSlingPoint) {
  crateInReach();
  tap("Conexion");
  step();
  auto* slings = hook().pointLineHook->getComponent<LineRenderer>();
  ASSERT_TRUE(slings);
  ASSERT_EQ(slings->positionCount(), 8);
  Cargo& c = cargo("Crate");
  Object* ends[4] = {c.pointLine1.get(), c.pointLine2.get(), c.pointLine3.get(), c.pointLine4.get()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::length(slings->positions[2 * i] - hook().pointLineHook->position()), 0, 1e-4f) << i;
    EXPECT_NEAR(glm::length(slings->positions[2 * i + 1] - ends[i]->position()), 0, 1e-4f) << i;
  }
  EXPECT_FLOAT_EQ(slings->startWidth, c.m_StartWidth);
  EXPECT_EQ(slings->material.get(), c.matLine.get());
}

TEST_F(CargoScene, AReleasedLoadIsFixedOnlyInContactWithASurfaceBelowIt) {
  crateInReach();
  tap("Conexion");
  axis("VertSuvBaja", 1, 2.0f);  // a metre up
  // A platform slid under the hanging crate, 0.5 m below it.
  Object& crate = load("Crate");
  Object& platform = *scene().find("Platform");
  const Vec3 bottom = crate.position() - Vec3(0, 1.2f, 0);
  platform.setPosition(Vec3(bottom.x, bottom.y - 0.5f - 0.75f, bottom.z));
  simulate(0.3f);

  // Set down on it while hanging: it touches, and stays on the hook.
  axis("VertSuvBaja", -1, 1.5f);
  simulate(0.5f);
  EXPECT_TRUE(cargo("Crate").onColTrailer_Bool);
  EXPECT_TRUE(hanging("Crate")) << "a hanging load never fixes itself";
  EXPECT_FALSE(cargo("Crate").OnTrailer);

  tap("Conexion");
  EXPECT_FALSE(crate.getComponent<PhysicsBody>());
  EXPECT_FALSE(crate.getComponent<ConstantForce>());
  EXPECT_EQ(crate.parent(), &platform);
  EXPECT_TRUE(cargo("Crate").OnTrailer);
  const Vec3 at = crate.position();
  simulate(1.0f);
  EXPECT_EQ(crate.position(), at);
}

TEST_F(CargoScene, ALoadLetGoAboveASurfaceStaysABodyUntilItTouches) {
  crateInReach();
  tap("Conexion");
  axis("VertSuvBaja", 1, 2.0f);
  Object& crate = load("Crate");
  Object& platform = *scene().find("Platform");
  const Vec3 bottom = crate.position() - Vec3(0, 1.2f, 0);
  platform.setPosition(Vec3(bottom.x, bottom.y - 0.4f - 0.75f, bottom.z));
  simulate(0.3f);
  ASSERT_FALSE(cargo("Crate").onColTrailer_Bool);
  tap("Conexion");
  EXPECT_TRUE(freeBody("Crate")) << "0.4 m above the platform, within 4 m but not touching";
  EXPECT_TRUE(cargo("Crate").OnTrailer);
  simulate(1.0f);
  EXPECT_FALSE(crate.getComponent<PhysicsBody>()) << "fixed once it lands";
  EXPECT_EQ(crate.parent(), &platform);
}

// Lifting the crate off the ground and hauling it in: it follows the cable smoothly.
TEST_F(CargoScene, HaulingInLiftsAHangingLoadWithoutAJump) {
  raised(10.0f);
  axis("VertSuvBaja", -1, 3.0f);
  placeUnderHook("Crate");
  tap("Conexion");
  auto* body = load("Crate").getComponent<PhysicsBody>();
  const float start = load("Crate").position().y;
  float fastest = 0;
  controls().setScriptAxis("VertSuvBaja", 1);
  for (int i = 0; i < 150; ++i) {
    step();
    fastest = std::max(fastest, std::abs(body->velocity().y));
  }
  controls().setScriptAxis("VertSuvBaja", 0);
  EXPECT_NEAR(load("Crate").position().y - start, hook().speedHook * 2.5f, 0.1f);
  EXPECT_LT(fastest, hook().speedHook * 1.3f);
}

// A lifted crate swings under the boom head as a pendulum of the length from the rope
// point to its centre of mass, on two rope lengths.
TEST_F(CargoScene, AHangingLoadSwingsWithThePeriodOfItsPendulumLength) {
  raised(10.0f);
  axis("VertSuvBaja", -1, 3.0f);
  placeUnderHook("Crate");
  tap("Conexion");
  ASSERT_TRUE(hanging("Crate"));
  auto* body = load("Crate").getComponent<PhysicsBody>();
  for (float haulIn : {1.5f, 1.5f}) {  // seconds: off the ground, then shorter still
    axis("VertSuvBaja", 1, haulIn);
    simulate(4.0f);
    const Vec3 pivot = hook().rigArrow->object().transformPoint(Vec3(0, -0.5f, 0.06f));
    const float length = glm::length(body->worldCenterOfMass() - pivot);
    body->setVelocity(body->velocity() + Vec3(0.3f, 0, 0));
    std::vector<double> turns;  // times the swing turns back towards -x
    double previous = 0;
    for (int i = 0; i < 60 * 14; ++i) {
      step();
      const double v = body->velocity().x;
      if (i > 0 && previous > 0 && v <= 0) turns.push_back((i - 1 + previous / (previous - v)) * kDt);
      previous = v;
    }
    ASSERT_GE(turns.size(), 2u) << "length " << length << " m";
    const double period = (turns.back() - turns.front()) / (turns.size() - 1);
    const double law = 2 * 3.14159265358979 * std::sqrt(length / 9.81);
    std::printf("crate %.2f m under the rope point: period %.3f s; 2 pi sqrt(L/g) %.3f s (%+.1f%%)\n", length,
                period, law, 100 * (period / law - 1));
    EXPECT_NEAR(period, law, 0.03 * law) << "length " << length << " m";
  }
}

// A crate let down onto the trailer bed is fixed to it, and rides there while the truck
// tows the trailer at 50 km/h and through full-lock turns.
TEST_F(CargoScene, AFixedLoadRidesOnTheTrailerThroughATowAtSpeed) {
  Object& crate = load("Crate");
  Object& trailer = *scene().find("Trailer");
  crate.setPosition(trailer.transformPoint(Vec3(0, 1.65f + 1.2f + 0.05f, 2)));
  simulate(1.0f);
  ASSERT_EQ(crate.parent(), &trailer);
  ASSERT_FALSE(crate.getComponent<PhysicsBody>());
  const Vec3 seat = crate.localPosition();

  menu().OnClick_Truck();
  simulate(2.5f);
  axis("VertiManejoTr", -0.5f, 4.1f);
  hold("frenoTr", 1.2f);
  tap("Acoplado");
  ASSERT_FALSE(trailer.getComponent<ZKTTrailer>()->connected_Bool);
  key("LeftShift", true);
  axis("VertiManejoTr", 1, 9.0f);
  float fastest = 0;
  const float heading = trailer.rotation() == Quat(1, 0, 0, 0) ? 0 : eulerFromQuat(trailer.rotation()).y;
  controls().setScriptAxis("VertiManejoTr", 0.6f);
  for (float steer : {1.0f, -1.0f}) {
    controls().setScriptAxis("HoriManejoTr", steer);
    for (int i = 0; i < 150; ++i) {
      step();
      fastest = std::max(fastest, glm::length(trailer.getComponent<PhysicsBody>()->velocity()) * 3.6f);
    }
  }
  EXPECT_GE(fastest, 45) << "km/h";
  EXPECT_GT(std::abs(eulerFromQuat(trailer.rotation()).y - heading), 10) << "the trailer turned";
  EXPECT_EQ(crate.parent(), &trailer);
  EXPECT_LT(glm::length(crate.localPosition() - seat), 0.001f) << "the crate stays put on the bed";
}

}  // namespace
}  // namespace halvaro::test
