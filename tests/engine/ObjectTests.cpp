#include "SceneTestContext.h"

namespace halvaro::test {

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Euler, TurnsAboutZThenXThenY) {
  // (0, 0, 90) turns in the screen plane: x goes to y.
  expectNear(quatFromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  // (-68, 0, 0) tilts about x: forward (z) rises.
  Vec3 f = quatFromEuler({-68, 0, 0}) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.y, std::sin(glm::radians(68.0f)), 1e-5);
  // z first, then x, then y: (90, 90, 0) takes local z to world x... through x's turn first.
  Quat q = quatFromEuler({30, 40, 50});
  Quat manual = quatAngleAxis(40, {0, 1, 0}) * quatAngleAxis(30, {1, 0, 0}) * quatAngleAxis(50, {0, 0, 1});
  expectNear(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
}

TEST(Euler, RoundTripsInto0To360) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 5, 270), Vec3(0, 0, 0), Vec3(80, 190, 10)}) {
    Vec3 back = eulerFromQuat(quatFromEuler(e));
    expectNear(quatFromEuler(back) * Vec3(1, 2, 3), quatFromEuler(e) * Vec3(1, 2, 3));
    EXPECT_GE(back.x, 0);
    EXPECT_LT(back.y, 360);
  }
  expectNear(eulerFromQuat(quatFromEuler({-68, 0, 0})), {292, 0, 0}, 1e-3f);
}

TEST(Objects, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  SceneTestContext t;
  t.load(R"({ "objects": [ { "name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
                           { "name": "C", "position": [1, 1, 1] } ] })");
  Object* p = t.scene().find("P");
  Object* c = t.scene().find("C");
  c->setParent(p, true);
  expectNear(c->position(), {1, 1, 1});
  EXPECT_EQ(c->path(), "P/C");
  EXPECT_EQ(t.scene().find("P/C"), c);
  c->setParent(nullptr, false);
  expectNear(c->position(), c->localPosition());
  c->setParent(p, false);
  // Local (x, y, z) under a parent turned 90 degrees about y and scaled 2: x -> -z.
  Vec3 local = c->localPosition();
  expectNear(c->position(), Vec3(10, 0, 0) + 2.0f * (quatFromEuler({0, 90, 0}) * local));
}

// Children placed in world terms one after another share what they read of their parent;
// a parent turned between two placements, or above it, is taken in by the next.
TEST(Objects, ChildrenPlacedInWorldTermsFollowTheirParentsTurns) {
  SceneTestContext t;
  t.load(R"({ "objects": [ { "name": "Root", "children": [ { "name": "P", "position": [10, 0, 0],
      "children": [ { "name": "A" }, { "name": "B" } ] } ] } ] })");
  Object* root = t.scene().find("Root");
  Object* p = t.scene().find("Root/P");
  Object* a = t.scene().find("Root/P/A");
  Object* b = t.scene().find("Root/P/B");
  const Quat wanted = quatFromEuler({10, 20, 30});
  auto expectWorld = [&](Object* o, const char* what) {
    EXPECT_NEAR(std::abs(glm::dot(o->rotation(), wanted)), 1.0f, 1e-6f) << what;
    expectNear(o->position(), {1, 2, 3});
  };
  for (const char* what : {"first", "after the parent turned", "after the root turned"}) {
    a->setPose({1, 2, 3}, wanted);
    b->setRotation(wanted);
    b->setPosition({1, 2, 3});
    expectWorld(a, what);
    expectWorld(b, what);
    if (what[0] == 'f') p->setLocalRotation(quatFromEuler({0, 90, 0}));
    else root->setLocalRotation(quatFromEuler({45, 0, 0}));
  }
}

TEST(Objects, LookUpsByNameTagPathAndNearestAncestor) {
  SceneTestContext t;
  t.load(R"({ "objects": [
    { "name": "Carrier", "components": [ { "type": "Recorder", "tag": "crane" } ], "children": [
      { "name": "Boom", "children": [ { "name": "Hook", "tag": "HookTag" } ] } ] },
    { "name": "Meta", "tag": "Choque" }, { "name": "Wall", "tag": "Choque" } ] })");
  Object* hook = t.scene().find("Carrier/Boom/Hook");
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(t.scene().findByName("Hook"), hook);
  EXPECT_EQ(hook->getComponentInParent<Recorder>()->tag, "crane");
  EXPECT_EQ(t.scene().findAllWithTag("Choque").size(), 2u);
  EXPECT_EQ(t.scene().findWithTag("HookTag"), hook);
  EXPECT_EQ(t.scene().findComponents<Recorder>().size(), 1u);
  EXPECT_EQ(t.scene().find("Carrier/Nope"), nullptr);
  t.scene().find("Carrier")->setActive(false);
  EXPECT_FALSE(hook->activeInHierarchy());
  EXPECT_TRUE(hook->activeSelf());
}

}  // namespace halvaro::test
