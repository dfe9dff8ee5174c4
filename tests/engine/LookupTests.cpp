// The engine keeps component lists per type and an active-in-hierarchy flag per object
// instead of searching on every call. Each case changes the scene in the middle of a
// frame; the kept answers must equal a plain search of the hierarchy at once, and
// after the frame.
#include <functional>

#include "SceneTestContext.h"

namespace halvaro::test {

namespace {

bool activeBySearch(const Object* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

void gather(Object* o, std::vector<Object*>* out) {
  if (o->destroyPending()) return;
  out->push_back(o);
  for (Object* c : o->children()) gather(c, out);
}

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

void expectKeptAnswersRight(Scene& scene, const std::string& when) {
  std::vector<Object*> objects;
  for (Object* r : scene.roots()) gather(r, &objects);
  EXPECT_EQ(scene.allObjects(), objects) << when;
  for (Object* o : objects) {
    EXPECT_EQ(o->activeInHierarchy(), activeBySearch(o)) << when << ": " << o->path();
    TouchControl* first = nullptr;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<TouchControl*>(c.get()); t && !first && !c->destroyPending()) first = t;
    EXPECT_EQ(o->getComponent<TouchControl>(), first) << when << ": " << o->path();
  }
  EXPECT_EQ(scene.findComponents<Recorder>(), componentsBySearch<Recorder>(scene)) << when;
  EXPECT_EQ(scene.findComponents<TouchControl>(), componentsBySearch<TouchControl>(scene)) << when;
  EXPECT_EQ(scene.findComponents<TouchStick>(), componentsBySearch<TouchStick>(scene)) << when;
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
class InheritsUpdate : public UpdatesInBase {
 public:
  static void describe(ClassInfo<InheritsUpdate>&) {}
};
class PrivateSteps : public Component {
 public:
  static void describe(ClassInfo<PrivateSteps>&) {}

 private:
  void onFixedUpdate(float) override { journal().push_back("private.fixed"); }
  void onLateUpdate(float) override { journal().push_back("private.late"); }
};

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
         s.find("A")->setActive(false);
         s.find("A/A1/A2")->setParent(nullptr);
       }},
      {"reparented to the root and back, changing the order",
       [](Scene& s) {
         Object* a1 = s.find("A/A1");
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
      {"an object destroyed", [](Scene& s) { s.find("A/A1")->destroy(); }},
      {"a component destroyed", [](Scene& s) { s.find("A")->getComponent<Recorder>()->destroy(); }},
      {"a derived component destroyed", [](Scene& s) { s.find("B")->getComponent<TouchButton>()->destroy(); }},
  };
  for (const Change& change : changes) {
    SceneTestContext t;
    t.load(R"({ "objects": [
      { "name": "A", "components": [ { "type": "Recorder", "tag": "a" } ], "children": [
        { "name": "A1", "components": [ { "type": "Recorder", "tag": "a1" }, { "type": "TouchStick" } ], "children": [
          { "name": "A2", "components": [ { "type": "Recorder", "tag": "a2" } ] } ] } ] },
      { "name": "B", "components": [ { "type": "TouchButton" }, { "type": "Recorder", "tag": "b" } ] } ] })");
    t.step();
    expectKeptAnswersRight(t.scene(), std::string(change.name) + ", before");  // fills the kept lists
    t.engine->post([&] {
      change.apply(t.scene());
      expectKeptAnswersRight(t.scene(), std::string(change.name) + ", at once");
    });
    t.step();
    expectKeptAnswersRight(t.scene(), std::string(change.name) + ", after the frame");
  }
}

TEST(KeptLookups, StepsFollowTheKeptActiveFlag) {
  SceneTestContext t;
  t.load(R"({ "objects": [ { "name": "P", "children": [
    { "name": "C", "components": [ { "type": "Recorder", "tag": "c" } ] } ] } ] })");
  t.step();
  t.scene().find("P")->setActive(false);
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
  t.step(3, 0.02f);
  EXPECT_EQ(count("base.update"), 3);
  EXPECT_EQ(count("private.fixed"), 3);
  EXPECT_EQ(count("private.late"), 3);
}

}  // namespace halvaro::test
