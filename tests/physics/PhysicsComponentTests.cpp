// The physics components in scenes loaded from scene text, stepped by the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/physics/PhysicsSceneContext.h"

namespace halvaro::test {
namespace {

const char* kGround = R"({ "name": "Ground", "position": [0, -0.5, 0],
                           "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] })";

std::string sceneWith(const std::string& objects, const std::string& physics = "") {
  return std::string(R"({ "objects": [ )") + kGround + ", " + objects + " ]" +
         (physics.empty() ? "" : ", \"physics\": " + physics) + " }";
}

float forwardSpeed(const PhysicsBody& b) { return glm::dot(b.velocity(), b.object().forward()); }

TEST(PhysicsComponents, BodiesAreMadeOfTheirChildrenAndMoveTheirObjects) {
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Cart", "position": [0, 3, 0], "components": [ { "type": "PhysicsBody", "mass": 100 } ],
      "children": [
        { "name": "Left", "position": [-1, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Right", "position": [1, 0, 0], "components": [ { "type": "BoxCollider" } ] },
        { "name": "Ball", "position": [1, 2, 0],
          "components": [ { "type": "PhysicsBody" }, { "type": "SphereCollider", "radius": 0.25 } ] } ] },
    { "name": "Lift", "position": [8, 1, 0],
      "components": [ { "type": "PhysicsBody", "isKinematic": true }, { "type": "BoxCollider", "size": [2, 0.2, 2] } ] })"));
  c.simulate(3.0f);
  Object* cart = c.object("Cart");
  EXPECT_NEAR(cart->position().y, 0.5f, 0.01f);  // its two child boxes rest on the ground
  EXPECT_NEAR(std::abs(glm::dot(cart->rotation(), Quat(1, 0, 0, 0))), 1.0f, 1e-4f);
  EXPECT_EQ(c.find<Collider>("Cart/Left")->attachedBody(), cart->getComponent<PhysicsBody>());
  EXPECT_EQ(c.find<Collider>("Cart/Ball")->attachedBody(), c.find<PhysicsBody>("Cart/Ball"));
  EXPECT_NEAR(c.object("Cart/Ball")->position().y, 1.25f, 0.02f);  // its own body, resting on the cart

  // A kinematic body stays where its object is, and goes where its object goes.
  Object* lift = c.object("Lift");
  EXPECT_EQ(lift->position(), Vec3(8, 1, 0));
  for (int i = 0; i < 50; ++i) {
    lift->setPosition(lift->position() + Vec3(PhysicsSceneContext::kDt, 0, 0));
    c.step();
  }
  EXPECT_NEAR(c.find<PhysicsBody>("Lift")->velocity().x, 1.0f, 0.01f);
  const auto onLift = c.physics().raycast({9.5f, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(onLift);
  EXPECT_EQ(onLift->bodyObject.get(), lift);
  EXPECT_NEAR(onLift->point.y, 1.1f, 1e-3f);
}

TEST(PhysicsComponents, EventsReachBothObjectsAndTheBodyOfAChildCollider) {
  PhysicsSceneContext c;
  c.load(R"({ "objects": [
    { "name": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [50, 1, 50] }, { "type": "ContactLog" } ] },
    { "name": "Meta", "position": [0, 2, 0],
      "components": [ { "type": "BoxCollider", "size": [3, 0.5, 3], "isTrigger": true }, { "type": "ContactLog" } ] },
    { "name": "Crate", "position": [0, 4, 0], "components": [ { "type": "PhysicsBody" }, { "type": "ContactLog" } ],
      "children": [ { "name": "Skin", "components": [ { "type": "BoxCollider" }, { "type": "ContactLog" } ] } ] },
    { "name": "Bomb", "position": [5, 1, 0],
      "components": [ { "type": "PhysicsBody" }, { "type": "SphereCollider" }, { "type": "ContactLog", "destroyOnBegin": true } ] } ] })");
  Ref<Object> bomb = c.object("Bomb");
  c.simulate(2.0f);
  auto* ground = c.find<ContactLog>("Ground");
  auto* meta = c.find<ContactLog>("Meta");
  auto* crate = c.find<ContactLog>("Crate");
  auto* skin = c.find<ContactLog>("Crate/Skin");
  EXPECT_EQ(meta->seen, std::vector<std::string>{"trigger Skin/Crate"});
  EXPECT_EQ(skin->count("trigger Meta/Meta"), 1);
  EXPECT_EQ(crate->count("trigger Meta/Meta"), 1);  // the body's object hears of its child's
  EXPECT_EQ(ground->count("begin Skin/Crate"), 1);
  EXPECT_EQ(skin->count("begin Ground/Ground"), 1);
  EXPECT_EQ(crate->count("begin Ground/Ground"), 1);
  ASSERT_FALSE(crate->normals.empty());
  EXPECT_NEAR(crate->normals.front().y, 1.0f, 1e-3f);   // towards the crate
  EXPECT_NEAR(ground->normals.front().y, -1.0f, 1e-3f);  // towards the ground
  // The bomb destroyed itself on landing: gone, and nothing more of it.
  EXPECT_TRUE(bomb.dangling());
  EXPECT_EQ(ground->count("begin Bomb/Bomb"), 1);
  EXPECT_EQ(ground->count("end Bomb/Bomb"), 0);
}

TEST(PhysicsComponents, AStaticColliderFollowsWhatMovesItBetweenSteps) {
  // A 1 m high step on a plain parent, top at 1 m; each change lifts its top to 2 m.
  struct Change {
    const char* name;
    void (*apply)(PhysicsSceneContext&);
  } changes[] = {
      {"its parent raised", [](PhysicsSceneContext& c) { c.object("Base")->setLocalPosition({0, 1, 0}); }},
      {"its parent stretched", [](PhysicsSceneContext& c) { c.object("Base")->setLocalScale({1, 2, 1}); }},
      {"its centre raised", [](PhysicsSceneContext& c) { c.find<Collider>("Base/Step")->center = {0, 1, 0}; }},
      {"itself raised", [](PhysicsSceneContext& c) { c.object("Base/Step")->setPosition({20, 1.5f, 0}); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    PhysicsSceneContext c;
    c.load(sceneWith(R"(
      { "name": "Base", "children": [
        { "name": "Step", "position": [20, 0.5, 0], "components": [ { "type": "BoxCollider", "size": [2, 1, 2] } ] } ] })"));
    for (int i = 0; i < 2; ++i) c.step();
    auto top = [&] {
      const auto hit = c.physics().raycast({20, 10, 0}, {0, -1, 0}, 20);
      return hit && hit->object.get() == c.object("Base/Step") ? hit->point.y : -1.0f;
    };
    EXPECT_NEAR(top(), 1.0f, 1e-3f);
    change.apply(c);
    c.step();
    EXPECT_NEAR(top(), 2.0f, 1e-3f);
  }
}

TEST(PhysicsComponents, MeshAndTerrainGroundLieWhereTheirDataSays) {
  // A quad at height 1, and a 3 x 3 terrain from (10, 0, -5) rising 1 m per 5 m cell along x.
  PhysicsSceneContext c;
  c.load(R"({ "objects": [
    { "name": "Deck", "components": [ { "type": "MeshCollider",
        "vertices": [[-5, 1, -5], [5, 1, -5], [5, 1, 5], [-5, 1, 5]], "triangles": [0, 2, 1, 0, 3, 2] } ] },
    { "name": "Hill", "position": [10, 0, -5], "components": [ { "type": "TerrainCollider",
        "columns": 3, "rows": 3, "cellSize": 5, "heights": [0, 1, 2, 0, 1, 2, 0, 1, 2] } ] },
    { "name": "Ball", "position": [0, 3, 0], "components": [ { "type": "PhysicsBody" }, { "type": "SphereCollider" } ] } ] })");
  c.step();
  struct Ray {
    Vec3 from;
    const char* object;
    float groundY;
  };
  for (const Ray& r : {Ray{{2, 10, 2}, "Deck", 1.0f}, Ray{{12.5f, 10, 0}, "Hill", 0.5f}, Ray{{17.5f, 10, -3}, "Hill", 1.5f},
                       Ray{{19, 10, 4}, "Hill", 1.8f}}) {
    SCOPED_TRACE(r.object);
    const auto hit = c.physics().raycast(r.from, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), r.object);
    EXPECT_NEAR(hit->point.y, r.groundY, 1e-3f);
  }
  c.simulate(2.0f);
  EXPECT_NEAR(c.object("Ball")->position().y, 1.5f, 0.01f);
}

TEST(PhysicsComponents, TheSceneLayerTableDecidesWhatCollides) {
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Hooked", "layer": 8, "position": [0, 2, 0],
      "components": [ { "type": "PhysicsBody" }, { "type": "BoxCollider" } ] },
    { "name": "Free", "layer": 12, "position": [3, 2, 0],
      "components": [ { "type": "PhysicsBody" }, { "type": "BoxCollider" } ] })",
                   R"({ "ignoreLayerPairs": [[8, 0]], "gravity": [0, -9.81, 0] })"));
  EXPECT_FALSE(c.physics().layersCollide(0, 8));
  c.simulate(1.5f);
  EXPECT_LT(c.object("Hooked")->position().y, -5.0f);  // through the ground
  EXPECT_NEAR(c.object("Free")->position().y, 0.5f, 0.01f);
  // A layer changed at run time takes effect at the next fixed step.
  c.object("Free")->setLayer(8);
  c.simulate(1.0f);
  EXPECT_LT(c.object("Free")->position().y, -1.0f);
}

TEST(PhysicsComponents, BadPhysicsDataIsRefusedNamingFileObjectAndField) {
  struct Case {
    const char* what;
    std::string scene;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"a layer out of range", sceneWith(R"({ "name": "A" })", R"({ "ignoreLayerPairs": [[8, 40]] })"),
       {"test.json", "physics", "ignoreLayerPairs", "0..31"}},
      {"an unknown key", sceneWith(R"({ "name": "A" })", R"({ "gravty": [0, -9.81, 0] })"),
       {"test.json", "gravty"}},
      {"a negative mass", sceneWith(R"({ "name": "Crate", "components": [ { "type": "PhysicsBody", "mass": -1 } ] })"),
       {"test.json", "Crate", "PhysicsBody", "mass", "> 0"}},
      {"a flat box", sceneWith(R"({ "name": "Box", "components": [ { "type": "BoxCollider", "size": [1, 0, 1] } ] })"),
       {"Box", "BoxCollider", "size"}},
      {"an unknown motion",
       sceneWith(R"({ "name": "Hook", "components": [ { "type": "PhysicsBody" }, { "type": "ConfigurableJoint", "yMotion": "Loose" } ] })"),
       {"Hook", "ConfigurableJoint", "yMotion", "Limited"}},
      {"a spring past its travel",
       sceneWith(R"({ "name": "Wheel", "components": [ { "type": "WheelCollider", "suspensionSpring": { "targetPosition": 2 } } ] })"),
       {"Wheel", "WheelCollider", "suspensionSpring", "targetPosition", "0..1"}},
      {"a value only the simulation sets",
       sceneWith(R"({ "name": "Wheel", "components": [ { "type": "WheelCollider", "isGrounded": true } ] })"),
       {"Wheel", "WheelCollider", "isGrounded", "simulation"}},
      // Beyond float range: once read as infinity, which passed the "> 0" check.
      {"a mass no float holds", sceneWith(R"({ "name": "Crate", "components": [ { "type": "PhysicsBody", "mass": 1e39 } ] })"),
       {"Crate", "PhysicsBody", "mass", "float range"}},
      {"a spring no float holds",
       sceneWith(R"({ "name": "Wheel", "components": [ { "type": "WheelCollider", "suspensionSpring": { "spring": 1e39 } } ] })"),
       {"Wheel", "suspensionSpring", "spring", "float range"}},
      {"a gravity no float holds", sceneWith(R"({ "name": "A" })", R"({ "gravity": [0, -1e39, 0] })"),
       {"test.json", "gravity"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PhysicsSceneContext c;
    const std::string error = c.loadError(k.scene);
    for (const std::string& m : k.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

// The hook of a crane: stowed it is part of the boom's body; released it gets a body,
// a constant force and a rope joint to the boom, and the hoist pays out cable.
TEST(PhysicsComponents, AHookReleasedAtRunTimeHangsOnItsRopeAndIsStowedAgain) {
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Boom", "position": [0, 10, 0],
      "components": [ { "type": "PhysicsBody", "isKinematic": true }, { "type": "BoxCollider", "size": [0.5, 0.5, 4] } ],
      "children": [ { "name": "Hook", "position": [0, -1, 0],
                      "components": [ { "type": "SphereCollider", "radius": 0.3 } ] } ] })"));
  c.step();
  Object* hook = c.object("Boom/Hook");
  auto* boom = c.find<PhysicsBody>("Boom");
  EXPECT_EQ(hook->getComponent<Collider>()->attachedBody(), boom);

  auto* body = hook->addComponent<PhysicsBody>();
  body->mass = 20;
  body->drag = 1.1f;
  hook->addComponent<ConstantForce>()->force = Vec3(0, -0.01f, 0);
  auto* rope = hook->addComponent<ConfigurableJoint>();
  rope->connectedBody = boom;
  rope->autoConfigureConnectedAnchor = false;
  rope->anchor = Vec3(0, 0.3f, 0);
  rope->connectedAnchor = Vec3(0, -0.25f, 0);
  rope->xMotion = rope->zMotion = JointMotion::Locked;
  rope->yMotion = JointMotion::Limited;
  rope->angularYMotion = JointMotion::Locked;
  rope->linearLimit.limit = 2;
  c.simulate(2.0f);
  EXPECT_EQ(hook->getComponent<Collider>()->attachedBody(), body);
  EXPECT_TRUE(rope->isJoined());
  EXPECT_NEAR(hook->position().y, 10 - 0.25f - 2 - 0.3f, 0.03f);

  // The hoist pays out 1 m of cable over a second.
  for (int i = 0; i < 50; ++i) {
    rope->linearLimit.limit += PhysicsSceneContext::kDt;
    c.step();
  }
  c.simulate(1.0f);
  EXPECT_NEAR(hook->position().y, 10 - 0.25f - 3 - 0.3f, 0.04f);

  // Stowed: body, force and joint go; the hook is part of the boom again, and stays put.
  for (Component* part : std::vector<Component*>{rope, hook->getComponent<ConstantForce>(), body}) part->destroy();
  c.step();
  hook->setLocalPosition(Vec3(0, -1, 0));
  c.simulate(0.5f);
  EXPECT_EQ(hook->getComponent<Collider>()->attachedBody(), boom);
  EXPECT_EQ(hook->localPosition(), Vec3(0, -1, 0));
}

TEST(PhysicsComponents, AConnectedBodyThatIsDestroyedBreaksTheJoint) {
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Hook", "position": [0, 6, 0],
      "components": [ { "type": "PhysicsBody", "isKinematic": true }, { "type": "SphereCollider", "radius": 0.2 } ] },
    { "name": "Load", "position": [0, 4, 0],
      "components": [ { "type": "PhysicsBody", "mass": 50 }, { "type": "BoxCollider" },
                      { "type": "HingeJoint", "connectedBody": "Hook", "axis": [0, 1, 0], "useMotor": true,
                        "motor": { "targetVelocity": 30, "force": 500 } } ] })"));
  c.simulate(1.0f);
  auto* hinge = c.find<HingeJoint>("Load");
  auto* load = c.find<PhysicsBody>("Load");
  // Positive target velocity: the load turns about +axis at 30 degrees a second.
  EXPECT_NEAR(hinge->velocity(), 30.0f, 0.5f);
  EXPECT_NEAR(load->angularVelocity().y, glm::radians(30.0f), 0.01f);
  EXPECT_NEAR(c.object("Load")->position().y, 4.0f, 0.01f);  // held 2 m below the hook

  c.find<PhysicsBody>("Hook")->destroy();
  c.simulate(2.0f);
  EXPECT_TRUE(hinge->isBroken());
  EXPECT_FALSE(hinge->isJoined());
  EXPECT_NEAR(c.object("Load")->position().y, 0.5f, 0.02f);  // fell to the ground
}

// Writing a hinge's axis once it is made changes nothing: the joint keeps the axis it
// was made with, and a load resting on it goes on sleeping.
TEST(PhysicsComponents, AHingeKeepsTheAxisItWasMadeWith) {
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Gate", "position": [0, 4, 0],
      "components": [ { "type": "PhysicsBody", "mass": 50 }, { "type": "BoxCollider" },
                      { "type": "HingeJoint", "anchor": [0, 1, 0], "axis": [1, 0, 0] } ] })"));
  c.simulate(4.0f);
  auto* gate = c.find<PhysicsBody>("Gate");
  ASSERT_TRUE(gate->isSleeping()) << "hanging at rest below its hinge";
  c.find<HingeJoint>("Gate")->axis = Vec3(0, 0, 1);
  c.simulate(1.0f);
  EXPECT_TRUE(gate->isSleeping());
  EXPECT_NEAR(c.object("Gate")->position().y, 4.0f, 0.01f);
}

TEST(PhysicsComponents, WheelCollidersDriveSteerAndCarryTheirBody) {
  PhysicsSceneContext c;
  std::string wheels;
  for (const char* at : {"[-0.9, -0.3, 1.4]", "[0.9, -0.3, 1.4]", "[-0.9, -0.3, -1.4]", "[0.9, -0.3, -1.4]"})
    wheels += std::string(wheels.empty() ? "" : ",") + R"({ "name": "W", "position": )" + at +
              R"(, "components": [ { "type": "WheelCollider", "radius": 0.4, "mass": 20, "suspensionDistance": 0.3,
                   "suspensionSpring": { "spring": 60000, "damper": 6000, "targetPosition": 0.5 } } ] })";
  c.load(sceneWith(R"({ "name": "Truck", "position": [0, 1.2, 0],
    "components": [ { "type": "PhysicsBody", "mass": 2000 }, { "type": "BoxCollider", "size": [2, 0.6, 4] } ],
    "children": [ )" + wheels + " ] }"));
  c.simulate(1.0f);
  Object* truck = c.object("Truck");
  std::vector<WheelCollider*> all;
  for (Object* w : truck->children()) all.push_back(w->getComponent<WheelCollider>());
  for (WheelCollider* w : all) EXPECT_TRUE(w->isGrounded());
  const float restHeight = truck->position().y;

  // The ride height: moving every wheel's centre down 0.1 m lifts the body by as much.
  for (WheelCollider* w : all) w->center.y -= 0.1f;
  c.simulate(1.5f);
  EXPECT_NEAR(truck->position().y, restHeight + 0.1f, 0.01f);

  for (WheelCollider* w : all) w->motorTorque = 600;
  c.simulate(1.5f);
  auto* body = truck->getComponent<PhysicsBody>();
  const float speed = forwardSpeed(*body);
  EXPECT_GT(speed, 3.0f);
  for (WheelCollider* w : all) EXPECT_NEAR(w->rpm(), speed / (2 * 3.14159265f * 0.4f) * 60, 0.05f * std::abs(w->rpm()));
  Vec3 position;
  Quat rotation;
  all[0]->getWorldPose(position, rotation);
  EXPECT_NEAR(position.y, 0.4f, 0.02f);  // the wheel's centre, a radius above the ground

  // Steering the front pair to the right (+X) turns the truck that way.
  for (WheelCollider* w : all) w->motorTorque = 0;
  all[0]->steerAngle = all[1]->steerAngle = 20;
  const float xBefore = truck->position().x;
  c.simulate(1.0f);
  EXPECT_GT(truck->position().x, xBefore + 0.5f);

  // Switched off and on, the body and its wheels are made anew: inputs written before,
  // and unchanged since, reach the new wheels too.
  for (WheelCollider* w : all) w->motorTorque = 600;
  all[0]->steerAngle = all[1]->steerAngle = 0;
  c.simulate(0.1f);
  body->setEnabled(false);
  c.simulate(0.1f);
  body->setEnabled(true);
  c.simulate(0.1f);
  body->setVelocity(Vec3(0.0f));
  body->setAngularVelocity(Vec3(0.0f));
  c.simulate(1.5f);
  EXPECT_GT(forwardSpeed(*body), 3.0f);
}

// A load set down on a trailer loses its body and becomes the trailer's child: from then
// on its collider is part of the trailer and rides with it.
TEST(PhysicsComponents, ALoadFixedOntoATrailerBecomesPartOfIt) {
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Trailer", "position": [0, 0.5, 0],
      "components": [ { "type": "PhysicsBody", "isKinematic": true }, { "type": "BoxCollider", "size": [3, 1, 6] } ] },
    { "name": "Load", "layer": 12, "position": [0, 1.5, 0],
      "components": [ { "type": "PhysicsBody", "mass": 50 }, { "type": "BoxCollider" } ] })"));
  c.simulate(1.0f);
  Object* load = c.object("Load");
  Object* trailer = c.object("Trailer");
  const auto free = c.physics().raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 12);
  ASSERT_TRUE(free);
  EXPECT_EQ(free->bodyObject.get(), load);

  load->getComponent<PhysicsBody>()->destroy();
  load->setParent(trailer);
  c.step();
  EXPECT_EQ(load->getComponent<Collider>()->attachedBody(), trailer->getComponent<PhysicsBody>());
  for (int i = 0; i < 50; ++i) {
    trailer->setPosition(trailer->position() + Vec3(0, 0, PhysicsSceneContext::kDt));
    c.step();
  }
  const auto fixed = c.physics().raycast({0, 5, 1}, {0, -1, 0}, 10, 1u << 12);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->object.get(), load);
  EXPECT_EQ(fixed->bodyObject.get(), trailer);
  EXPECT_NEAR(fixed->point.y, 2.0f, 1e-3f);
  EXPECT_FALSE(c.physics().raycast({0, 5, 1}, {0, -1, 0}, 10, ~(1u << 12 | 1u << 0)));  // the marker ray's kind
}

}  // namespace
}  // namespace halvaro::test

namespace halvaro::test {
namespace {

// A deck on four jacks, each a foot under a beam: moving a foot's object moves its
// collider within the deck's body, in place, so the deck rises on its feet; a pad
// handed from one child object to another stays a part of the same body.
TEST(PhysicsComponents, CollidersMovedWithinTheirBodyCarryIt) {
  PhysicsSceneContext c;
  std::string legs;
  for (const char* corner : {"FL", "FR", "BL", "BR"}) {
    const float x = corner[1] == 'L' ? -2.0f : 2.0f, z = corner[0] == 'F' ? 3.0f : -3.0f;
    legs += std::string(legs.empty() ? "" : ",") + R"({ "name": "Beam)" + corner + R"(", "position": [)" +
            std::to_string(x) + ", 0, " + std::to_string(z) + R"(], "children": [
              { "name": "Foot", "position": [0, -0.15, 0],
                "components": [ { "type": "BoxCollider", "size": [0.4, 0.1, 0.4] } ] } ] })";
  }
  c.load(sceneWith(R"(
    { "name": "Deck", "position": [0, 0.75, 0], "components": [ { "type": "PhysicsBody", "mass": 12000 },
        { "type": "BoxCollider", "size": [2.2, 0.5, 8] }, { "type": "ContactLog" } ],
      "children": [ )" + legs + R"(,
        { "name": "Pad", "position": [0, 0.3, 0],
          "components": [ { "type": "BoxCollider", "size": [0.6, 0.1, 0.6] } ] } ] })"));
  c.simulate(1.0f);
  Object* deck = c.object("Deck");
  EXPECT_NEAR(deck->position().y, 0.25f, 0.01f);  // resting on its own box
  EXPECT_EQ(c.find<ContactLog>("Deck")->count("begin Ground/Ground"), 1);

  // Every foot 0.5 m down in 2.5 s: the deck stands on them, 0.45 m clear of the ground.
  for (int i = 0; i < 125; ++i) {
    for (const char* corner : {"FL", "FR", "BL", "BR"}) {
      Object* foot = c.object(std::string("Deck/Beam") + corner + "/Foot");
      foot->setLocalPosition(foot->localPosition() - Vec3(0, 0.004f, 0));
    }
    c.step();
  }
  c.simulate(1.0f);
  EXPECT_NEAR(deck->position().y, 0.7f, 0.01f);
  EXPECT_NEAR(std::abs(glm::dot(deck->rotation(), Quat(1, 0, 0, 0))), 1.0f, 1e-6f);
  // Its box, then each foot once, began touching: the body was never rebuilt.
  ContactLog& log = *c.find<ContactLog>("Deck");
  EXPECT_EQ(log.count("begin Ground/Ground"), 5);
  EXPECT_EQ(log.count("end Ground/Ground"), 1);  // the box let go

  // The pad moves under a foot, as a child of it: still the deck's, and now its support.
  Object* pad = c.object("Deck/Pad");
  Object* footFL = c.object("Deck/BeamFL/Foot");
  pad->setParent(footFL, false);
  pad->setLocalPosition(Vec3(0, -0.1f, 0));
  c.simulate(1.0f);
  EXPECT_EQ(c.find<Collider>("Deck/BeamFL/Foot/Pad")->attachedBody(), deck->getComponent<PhysicsBody>());
  EXPECT_GT(glm::degrees(glm::angle(deck->rotation())), 0.5f);  // one corner 0.1 m higher
}

TEST(PhysicsComponents, ACollidersPlaceInItsBodyFollowsEveryChangeBetweenThem) {
  // A kinematic rig holding a box on an arm, and a second arm: after each change, a ray
  // straight down onto the box's place (worked out from its object) lands on its top.
  struct Case {
    const char* name;
    std::function<void(PhysicsSceneContext&)> change;
    int frames;  // the change is made in each of these frames
  };
  auto obj = [](PhysicsSceneContext& c, const char* path) { return c.object(std::string("Rig/") + path); };
  const Case cases[] = {
      {"the arm moves", [&](auto& c) { obj(c, "Arm")->setLocalPosition({0, 1, 0}); }, 1},
      {"the arm moves on in the next frames",
       [&](auto& c) { obj(c, "Arm")->setLocalPosition(obj(c, "Arm")->localPosition() + Vec3(0.3f, 0.1f, 0)); }, 3},
      {"the arm turns", [&](auto& c) { obj(c, "Arm")->setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0))); }, 1},
      {"the box's own object turns",
       [&](auto& c) { obj(c, "Arm/Tip")->setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1))); }, 1},
      {"the box's object is placed by world pose", [&](auto& c) { obj(c, "Arm/Tip")->setPosition({1, 6, 1}); }, 1},
      {"the arm goes under the other arm", [&](auto& c) { obj(c, "Arm")->setParent(obj(c, "Other"), false); }, 1},
      {"the box's centre moves", [&](auto& c) { c.template find<Collider>("Rig/Arm/Tip")->center = Vec3(0, 0.5f, 0); }, 1},
      {"the arm grows", [&](auto& c) { obj(c, "Arm")->setLocalScale(Vec3(2.0f)); }, 1},
      {"the rig grows", [&](auto& c) { c.object("Rig")->setLocalScale(Vec3(1.5f)); }, 1},
      {"the rig moves", [&](auto& c) { c.object("Rig")->setPosition({3, 5, 0}); }, 1},
      {"the arm is switched off, then on and moved",
       [&](auto& c) {
         Object* arm = obj(c, "Arm");
         arm->setActive(!arm->activeSelf());
         if (arm->activeSelf()) arm->setLocalPosition({0, -1, 0});
       },
       2},
      {"a part beside the box is destroyed as the arm moves",
       [&](auto& c) {
         if (Object* pin = obj(c, "Arm/Pin")) pin->destroy();
         obj(c, "Arm")->setLocalPosition(obj(c, "Arm")->localPosition() + Vec3(0, 0.5f, 0));
       },
       2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsSceneContext c;
    c.load(sceneWith(R"(
      { "name": "Rig", "position": [0, 5, 0],
        "components": [ { "type": "PhysicsBody", "isKinematic": true } ],
        "children": [
          { "name": "Arm", "children": [
              { "name": "Tip", "position": [2, 0, 0],
                "components": [ { "type": "BoxCollider", "size": [1, 0.2, 1] } ] },
              { "name": "Pin", "position": [-2, 0, 0],
                "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] } ] } ] },
          { "name": "Other", "position": [-3, 0, 0] } ] })"));
    c.step(3);
    for (int i = 0; i < k.frames; ++i) {
      k.change(c);
      c.step();
    }
    const Object* found = c.object("Rig/Arm/Tip");
    const Object& tip = found ? *found : *c.object("Rig/Other/Arm/Tip");
    const Mat4 m = tip.localToWorld();
    const Vec3 center = Vec3(m * Vec4(c.find<Collider>(tip.path())->center, 1));
    const Vec3 half(0.5f, 0.1f, 0.5f);
    const float top = center.y + std::abs(m[0].y) * half.x + std::abs(m[1].y) * half.y + std::abs(m[2].y) * half.z;
    const auto hit = c.physics().raycast({center.x, 20, center.z}, {0, -1, 0}, 30);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &tip);
    EXPECT_NEAR(hit->point.y, top, 1e-3f);
  }
}

TEST(PhysicsComponents, AProbeFindsWhatARayCastFinds) {
  // A trailer-like body of boxes on two layers, the upper one above the lower, a ball
  // beside it and the ground: each probe meets the collider the ray cast meets.
  PhysicsSceneContext c;
  c.load(sceneWith(R"(
    { "name": "Rig", "position": [0, 2, 0],
      "components": [ { "type": "PhysicsBody", "isKinematic": true } ],
      "children": [
        { "name": "Deck", "components": [ { "type": "BoxCollider", "size": [2, 0.2, 4] } ] },
        { "name": "Pin", "position": [0, -0.5, 1], "layer": 10,
          "components": [ { "type": "BoxCollider", "size": [0.8, 0.1, 0.8] } ] } ] },
    { "name": "Ball", "position": [3, 2, 0], "components": [ { "type": "SphereCollider", "radius": 0.5 } ] })"));
  c.step(2);
  struct Case {
    Vec3 origin, direction;
    uint32_t mask;
    const char* expected;  // the object hit, "" for none
  };
  const Case cases[] = {
      {{0, 5, 1}, {0, -1, 0}, physics::kAllLayers, "Deck"},
      {{0, 5, 1}, {0, -1, 0}, 1u << 10, "Pin"},  // through the deck, on another layer
      {{0, 0, 1}, {0, 1, 0}, 1u << 10, "Pin"},
      {{0, 0, -1}, {0, 1, 0}, 1u << 10, ""},
      {{3, 5, 0}, {0, -1, 0}, physics::kAllLayers, "Ball"},
      {{6, 5, 0}, {0, -1, 0}, physics::kAllLayers, "Ground"},
      {{-5, 1.5f, 1}, {1, 0, 0}, 1u << 10, "Pin"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    const auto cast = c.physics().raycast(k.origin, k.direction, 10, k.mask);
    const auto probe = c.physics().probe(k.origin, k.direction, 10, k.mask);
    ASSERT_EQ(bool(cast), *k.expected != 0);
    ASSERT_EQ(bool(probe), bool(cast));
    if (!cast) continue;
    EXPECT_EQ(cast->object->name(), k.expected);
    EXPECT_EQ(probe->collider.get(), cast->collider.get());
    EXPECT_NEAR(glm::length(probe->point - cast->point), 0.0f, 1e-3f);
    EXPECT_NEAR(probe->distance, cast->distance, 1e-3f);
  }
  // Another body on the pin's layer joins below it, moves away and goes: the probe,
  // which tests the few bodies of a rare layer by themselves, follows each change.
  Object* second = c.scene().createObject("SecondPin");
  second->setLayer(10);
  second->setPosition({0, 1, 1});
  second->addComponent<PhysicsBody>()->isKinematic = true;
  second->addComponent<BoxCollider>()->size = Vec3(0.8f, 0.1f, 0.8f);
  const struct {
    std::function<void()> change;
    const char* expected;
  } changes[] = {
      {[] {}, "SecondPin"},  // both in reach: the nearer
      {[&] { second->setPosition({5, 1, 1}); }, "Pin"},
      {[&] { second->setPosition({0, 1, 1}); }, "SecondPin"},
      {[&] { second->destroy(); }, "Pin"},
  };
  for (const auto& k : changes) {
    k.change();
    c.step();
    const auto probe = c.physics().probe({0, 0, 1}, {0, 1, 0}, 10, 1u << 10);
    ASSERT_TRUE(probe) << k.expected;
    EXPECT_EQ(probe->object->name(), k.expected);
  }
}

TEST(PhysicsComponents, AWheelsPlaceInItsBodyFollowsEveryChangeBetweenThem) {
  // A wheel on an arm of a kinematic rig, high above the ground so that it hangs at full
  // travel: after each change it hangs below where its object now puts its centre.
  struct Case {
    const char* name;
    std::function<void(PhysicsSceneContext&)> change;
    int frames;  // the change is made in each of these frames
  };
  auto axle = [](PhysicsSceneContext& c) {
    for (const char* path : {"Rig/Arm/Axle", "Rig/Other/Axle", "Cart/Axle"})
      if (Object* o = c.object(path)) return o;
    return static_cast<Object*>(nullptr);
  };
  const Case cases[] = {
      {"the axle moves", [&](auto& c) { axle(c)->setLocalPosition({1, 0.5f, -2}); }, 1},
      {"the axle moves on in the next frames",
       [&](auto& c) { axle(c)->setLocalPosition(axle(c)->localPosition() + Vec3(0.2f, 0, 0.1f)); }, 3},
      {"the arm turns", [&](auto& c) { c.object("Rig/Arm")->setLocalRotation(glm::angleAxis(1.2f, Vec3(0, 1, 0))); }, 1},
      {"the axle goes under the other arm", [&](auto& c) { axle(c)->setParent(c.object("Rig/Other"), false); }, 1},
      {"the axle goes to another body", [&](auto& c) { axle(c)->setParent(c.object("Cart"), false); }, 1},
      {"the rig grows", [&](auto& c) { c.object("Rig")->setLocalScale(Vec3(1.5f)); }, 1},
      {"the rig moves", [&](auto& c) { c.object("Rig")->setPosition({3, 6, 0}); }, 1},
      {"the wheel's centre moves", [&](PhysicsSceneContext& c) { axle(c)->getComponent<WheelCollider>()->center = Vec3(0, 0.3f, 0); }, 1},
      {"the wheel steers", [&](PhysicsSceneContext& c) { axle(c)->getComponent<WheelCollider>()->steerAngle += 10; }, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsSceneContext c;
    c.load(sceneWith(R"(
      { "name": "Rig", "position": [0, 5, 0],
        "components": [ { "type": "PhysicsBody", "isKinematic": true }, { "type": "BoxCollider", "size": [1, 0.2, 1] } ],
        "children": [
          { "name": "Arm", "children": [
              { "name": "Axle", "position": [1, 0, 2],
                "components": [ { "type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3 } ] } ] },
          { "name": "Other", "position": [-2, 0, 0] } ] },
      { "name": "Cart", "position": [10, 5, 0],
        "components": [ { "type": "PhysicsBody", "isKinematic": true }, { "type": "BoxCollider", "size": [1, 0.2, 1] } ] })"));
    c.step(3);
    Vec3 position;
    Quat rotation;
    for (int i = 0; i < k.frames; ++i) {
      axle(c)->getComponent<WheelCollider>()->getWorldPose(position, rotation);  // as its visual does each frame
      k.change(c);
      c.step();
    }
    const Object& o = *axle(c);
    const WheelCollider& wheel = *o.getComponent<WheelCollider>();
    wheel.getWorldPose(position, rotation);
    const Vec3 expected = o.transformPoint(wheel.center) - o.up() * 0.3f;
    EXPECT_NEAR(glm::length(position - expected), 0.0f, 1e-4f);
    const Quat turned = o.rotation() * glm::angleAxis(glm::radians(float(wheel.steerAngle)), Vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(rotation, turned)), 1.0f, 1e-5f) << "steered " << wheel.steerAngle << " degrees";
  }
}

}  // namespace
}  // namespace halvaro::test
