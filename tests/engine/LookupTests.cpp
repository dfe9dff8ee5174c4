// The engine keeps component lists per type and an active-in-hierarchy flag per object
// instead of searching on every call. Each case changes the scene in the middle of a
// frame; the kept answers must equal a plain search of the hierarchy at once, and
// after the frame.
#include <algorithm>
#include <functional>

#include "SceneTestContext.h"

namespace halvaro::test {

namespace {

// Starts with the object itself: one inactive link anywhere up the chain is enough to make the
// answer false.
bool activeBySearch(const Object* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

// The world pose worked out from the local values up the chain, nothing kept.
Mat4 worldBySearch(const Object* o) {
  // Starts as the identity and is multiplied from the left by each object further up, so A/A1
  // becomes A * (A1 * identity). Within one object the scale applies first, then the rotation,
  // then the translation.
  Mat4 m(1.0f);
  for (; o; o = o->parent())
    m = glm::translate(Mat4(1.0f), o->localPosition()) * glm::mat4_cast(o->localRotation()) *
        glm::scale(Mat4(1.0f), o->localScale()) * m;
  return m;
}
// Composes rotations alone, parent on the left, so scale in the chain cannot disturb the result.
Quat rotationBySearch(const Object* o) {
  Quat q(1, 0, 0, 0);
  for (; o; o = o->parent()) q = o->localRotation() * q;
  return q;
}

// Lists a parent before its children, in child order. An object waiting for destruction is left
// out with its whole subtree, since the children go with it.
void gather(Object* o, std::vector<Object*>* out) {
  if (o->destroyPending()) return;
  out->push_back(o);
  for (Object* c : o->children()) gather(c, out);
}

// The result follows tree order, then component order within an object. dynamic_cast also accepts
// derived types, so a TouchStick is found when asking for TouchControl, and components waiting for
// destruction are skipped.
template <class T>
std::vector<T*> componentsBySearch(Scene& scene) {
  std::vector<Object*> objects;
  for (Object* r : scene.roots()) gather(r, &objects);
  std::vector<T*> out;
  for (Object* o : objects)
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
  return out;
}

// Compares the engine's kept answers with the plain searches above. The lists must match in order
// as well as content, because "first found" lookups depend on the order.
void expectKeptAnswersRight(Scene& scene, const std::string& when) {
  std::vector<Object*> objects;
  for (Object* r : scene.roots()) gather(r, &objects);
  EXPECT_EQ(scene.allObjects(), objects) << when;
  for (Object* o : objects) {
    EXPECT_EQ(o->activeInHierarchy(), activeBySearch(o)) << when << ": " << o->path();
    const Mat4 kept = o->localToWorld(), searched = worldBySearch(o);
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(kept[col][row], searched[col][row], 1e-4f) << when << ": " << o->path();
    // The absolute value is needed because q and -q are the same rotation and the two ways of
    // computing may differ in sign.
    EXPECT_NEAR(std::abs(glm::dot(o->rotation(), rotationBySearch(o))), 1.0f, 1e-5f) << when << ": " << o->path();
    // Sends a local point to the world with the searched matrix and back with the engine's own
    // inverse. A stale inverse would not return (1, -2, 3).
    const Vec3 local(1, -2, 3);
    EXPECT_NEAR(glm::distance(o->inverseTransformPoint(Vec3(searched * Vec4(local, 1))), local), 0.0f, 1e-3f)
        << when << ": " << o->path();
    // Finds the first match by hand in component order, ignoring any that wait for destruction, as
    // getComponent() has to.
    TouchControl* first = nullptr;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<TouchControl*>(c.get()); t && !first && !c->destroyPending()) first = t;
    EXPECT_EQ(o->getComponent<TouchControl>(), first) << when << ": " << o->path();
  }
  // Includes names that some changes remove or add. When A1 is renamed B, it comes before the real
  // B in the tree, so "B" must find it and "A1" must find nothing.
  for (const char* name : {"A", "A1", "A2", "B", "New"}) {
    auto first = std::find_if(objects.begin(), objects.end(), [&](Object* o) { return o->name() == name; });
    EXPECT_EQ(scene.findByName(name), first == objects.end() ? nullptr : *first) << when << ": " << name;
  }
  EXPECT_EQ(scene.findComponents<Recorder>(), componentsBySearch<Recorder>(scene)) << when;
  EXPECT_EQ(scene.findComponents<TouchControl>(), componentsBySearch<TouchControl>(scene)) << when;
  EXPECT_EQ(scene.findComponents<TouchStick>(), componentsBySearch<TouchStick>(scene)) << when;
  // The single lookup must give the first of the list, or null when there is none.
  EXPECT_EQ(scene.findComponent<Recorder>(), scene.findComponents<Recorder>().empty()
                                                 ? nullptr
                                                 : componentsBySearch<Recorder>(scene).front())
      << when;
}

// Steps reached through a base class, or declared out of public reach, still run.
class UpdatesInBase : public Component {
 public:
  void onUpdate(float) override { journal().push_back("base.update"); }
  static void describe(ClassInfo<UpdatesInBase>&) {}
};
// Declares no step of its own, so onUpdate is reachable only through its base class.
class InheritsUpdate : public UpdatesInBase {
 public:
  static void describe(ClassInfo<InheritsUpdate>&) {}
};
class PrivateSteps : public Component {
 public:
  static void describe(ClassInfo<PrivateSteps>&) {}

 private:
  // An override may be private: access is checked against the type used for the call, so a call
  // through the base class still arrives here.
  void onFixedUpdate(float) override { journal().push_back("private.fixed"); }
  void onLateUpdate(float) override { journal().push_back("private.late"); }
};

// One named way of changing a scene; the name goes into the failure messages.
struct Change {
  const char* name;
  std::function<void(Scene&)> apply;
};

}  // namespace

TEST(KeptLookups, AgreeWithASearchAfterEveryKindOfChangeMidFrame) {
  const Change changes[] = {
      {"a parent deactivated", [](Scene& s) { s.find("A")->setActive(false); }},
      {"a parent activated again under an inactive child",
       [](Scene& s) {
         // A1 is switched off itself, so switching A back on must not bring A1 or A2 back.
         s.find("A/A1")->setActive(false);
         s.find("A")->setActive(false);
         s.find("A")->setActive(true);
       }},
      {"reparented under an inactive object",
       [](Scene& s) {
         s.find("B")->setActive(false);
         s.find("A/A1")->setParent(s.find("B"));
       }},
      {"reparented out from under an inactive object",
       [](Scene& s) {
         // The active flag has to be refreshed for A2, which leaves the inactive branch and
         // becomes a root.
         s.find("A")->setActive(false);
         s.find("A/A1/A2")->setParent(nullptr);
       }},
      {"reparented to the root and back, changing the order",
       [](Scene& s) {
         Object* a1 = s.find("A/A1");
         // The double move leaves A1 and A2 after B in the tree, so kept lists in the old order
         // would be wrong.
         a1->setParent(nullptr);
         a1->setParent(s.find("B"));
       }},
      {"an object created under an inactive parent",
       [](Scene& s) {
         s.find("B")->setActive(false);
         s.createObject("New", s.find("B"))->addComponent<Recorder>();
       }},
      {"components added", [](Scene& s) {
         s.find("A/A1")->addComponent<TouchStick>();
         s.find("B")->addComponent<Recorder>();
       }},
      {"a parent moved after its child's pose was read",
       [](Scene& s) {
         // The result is thrown away on purpose. Reading fills the kept pose of A2, so that moving
         // A, two levels up, has to invalidate it.
         s.find("A/A1/A2")->localToWorld();
         s.find("A")->setLocalPosition(Vec3(1, 2, 3));
       }},
      {"a parent turned after its child's pose was read",
       [](Scene& s) {
         s.find("A/A1/A2")->rotation();
         s.find("A/A1")->setLocalEulerAngles(Vec3(0, 90, 0));
       }},
      {"a parent turned by a quaternion",
       [](Scene& s) {
         // Same as the previous change, but through the quaternion setter, which must invalidate
         // the poses below it as well.
         s.find("A/A1/A2")->rotation();
         s.find("A/A1")->setLocalRotation(glm::angleAxis(1.0f, Vec3(1, 0, 0)));
       }},
      {"a parent scaled", [](Scene& s) {
         s.find("A/A1/A2")->localToWorld();
         s.find("A")->setLocalScale(Vec3(2, 2, 2));
       }},
      {"a child placed in the world under a turned parent",
       [](Scene& s) {
         // Placing A1 in the world means working out local values under a parent turned by 30
         // degrees; the check then rebuilds the world pose from those values.
         s.find("A")->setRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
         s.find("A/A1")->rotation();
         s.find("A/A1")->setPose(Vec3(5, 0, 0), Quat(1, 0, 0, 0));
       }},
      {"a child placed, its parent moved, the child placed again",
       [](Scene& s) {
         s.find("A/A1")->setPosition(Vec3(1, 0, 0));
         // Moving A between the two placements makes its earlier inverse stale. Using it again for
         // the second placement would put A1 off by 4 in y.
         s.find("A")->setLocalPosition(Vec3(0, 4, 0));
         s.find("A/A1")->setPose(Vec3(2, 0, 0), Quat(1, 0, 0, 0));
       }},
      {"reparented under a moved object, the local pose kept",
       [](Scene& s) {
         s.find("B")->setLocalPosition(Vec3(0, 7, 0));
         s.find("A/A1/A2")->position();
         // With false the local values stay as they are, so the world pose read just before is no
         // longer valid under B.
         s.find("A/A1/A2")->setParent(s.find("B"), false);
       }},
      {"an object destroyed", [](Scene& s) { s.find("A/A1")->destroy(); }},
      {"an object renamed as one after it", [](Scene& s) { s.find("A/A1")->setName("B"); }},
      {"a component destroyed", [](Scene& s) { s.find("A")->getComponent<Recorder>()->destroy(); }},
      {"a derived component destroyed", [](Scene& s) { s.find("B")->getComponent<TouchButton>()->destroy(); }},
  };
  for (const Change& change : changes) {
    // Each change gets a fresh scene, so none builds on the one before.
    SceneTestContext t;
    t.load(R"({ "objects": [
      { "name": "A", "components": [ { "type": "Recorder", "tag": "a" } ], "children": [
        { "name": "A1", "components": [ { "type": "Recorder", "tag": "a1" }, { "type": "TouchStick" } ], "children": [
          { "name": "A2", "components": [ { "type": "Recorder", "tag": "a2" } ] } ] } ] },
      { "name": "B", "components": [ { "type": "TouchButton" }, { "type": "Recorder", "tag": "b" } ] } ] })");
    t.step();
    expectKeptAnswersRight(t.scene(), std::string(change.name) + ", before");  // fills the kept lists
    // The posted function runs inside the next step, in the middle of a frame. It captures local
    // variables by reference, which holds because the step comes before the end of this loop pass.
    t.engine->post([&] {
      change.apply(t.scene());
      // At this moment destroyed objects are merely marked and still in the tree; that is why the
      // searches test destroyPending().
      expectKeptAnswersRight(t.scene(), std::string(change.name) + ", at once");
    });
    t.step();
    // By now the frame's end has dealt with the marked objects and components, so the kept lists
    // are compared once more.
    expectKeptAnswersRight(t.scene(), std::string(change.name) + ", after the frame");
  }
}

// A component that waits for its first steps (on an inactive object, or disabled)
// starts in the frame it is switched on, however that happens.
TEST(KeptLookups, WaitingComponentsStartWhenSwitchedOn) {
  // The first change should start two components, Off's and Under's; the others start one each.
  const Change changes[] = {
      {"its object (and so the child under it) activated", [](Scene& s) { s.find("Off")->setActive(true); }},
      {"moved out from under an inactive parent", [](Scene& s) { s.find("Off/Under")->setParent(nullptr); }},
      {"enabled", [](Scene& s) { s.find("On")->getComponent<Recorder>()->setEnabled(true); }},
  };
  for (const Change& change : changes) {
    SceneTestContext t;
    t.load(R"({ "objects": [
      { "name": "Off", "active": false, "components": [ { "type": "Recorder", "tag": "off" } ], "children": [
        { "name": "Under", "components": [ { "type": "Recorder", "tag": "under" } ] } ] },
      { "name": "On", "components": [ { "type": "Recorder", "tag": "on", "enabled": false } ] } ] })");
    // Several frames pass first, so the components have really been waiting and are not just new.
    t.step(3);
    EXPECT_EQ(count("off.start") + count("under.start") + count("on.start"), 0) << change.name;
    t.engine->post([&] { change.apply(t.scene()); });
    t.step();
    const int started = count("off.start") + count("under.start") + count("on.start");
    EXPECT_GE(started, 1) << change.name;
    const int updates = count("off.update") + count("under.update") + count("on.update");
    // For the first change two starts must come with two updates; a component that started but
    // waited a frame for its update would make the sums differ.
    EXPECT_EQ(updates, started) << change.name << ": each started one steps in the same frame";
  }
}

// Moves a component that has already started out of an inactive branch, so the update must resume
// without a new activation.
TEST(KeptLookups, StepsFollowTheKeptActiveFlag) {
  SceneTestContext t;
  t.load(R"({ "objects": [ { "name": "P", "children": [
    { "name": "C", "components": [ { "type": "Recorder", "tag": "c" } ] } ] } ] })");
  t.step();
  t.scene().find("P")->setActive(false);
  // Clearing here drops the first frame's update, so the counts below cover just the time after P
  // was switched off.
  journal().clear();
  t.step();
  EXPECT_EQ(count("c.update"), 0);
  Object* other = t.scene().createObject("Other");
  t.scene().find("P/C")->setParent(other);
  t.step();
  EXPECT_EQ(count("c.update"), 1);
}

}  // namespace halvaro::test

namespace halvaro::test {

TEST(KeptLookups, InheritedAndPrivateStepsRun) {
  SceneTestContext t;
  t.registry.add<InheritsUpdate>("InheritsUpdate");
  t.registry.add<PrivateSteps>("PrivateSteps");
  t.load(R"({ "objects": [ { "name": "A", "components": [ { "type": "InheritsUpdate" }, { "type": "PrivateSteps" } ] } ] })");
  // Frames of 0.02 s hold one fixed step each, so the fixed count is 3 like the other two.
  t.step(3, 0.02f);
  EXPECT_EQ(count("base.update"), 3);
  EXPECT_EQ(count("private.fixed"), 3);
  EXPECT_EQ(count("private.late"), 3);
}

}  // namespace halvaro::test
