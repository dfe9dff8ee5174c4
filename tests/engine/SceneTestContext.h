// A scene fixture for engine tests: load scene text, step frames, inject input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TouchControls.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"

namespace halvaro::test {

// Everything a Recorder does, in order: "name.step".
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes each engine call it receives into the journal.
class Recorder : public Component {
 public:
  std::string tag = "r";
  int waits = 0;  // state: resumptions of its sequence so far
  void onLoad() override { journal().push_back(tag + ".load"); }
  void onStart() override { journal().push_back(tag + ".start"); }
  void onFixedUpdate(float) override { journal().push_back(tag + ".fixed"); }
  void onUpdate(float) override { journal().push_back(tag + ".update"); }
  void onLateUpdate(float) override { journal().push_back(tag + ".late"); }
  void onDestroy() override { journal().push_back(tag + ".destroy"); }
  void Ping() { journal().push_back(tag + ".ping"); }
  void Say(const std::string& s) { journal().push_back(tag + ".say " + s); }
  // A sequence: step, wait 0, step, wait 0.1 s, step.
  Sequence Steps() {
    journal().push_back(tag + ".seq1");
    co_await waitSeconds(0);
    journal().push_back(tag + ".seq2");
    co_await waitSeconds(0.1);
    journal().push_back(tag + ".seq3");
  }
  Sequence Forever() {
    while (true) {
      co_await waitSeconds(0.25);
      ++waits;
    }
  }
  static void describe(ClassInfo<Recorder>& c) {
    c.field("tag", &Recorder::tag);
    c.field("waits", &Recorder::waits);
    c.operation("Ping", &Recorder::Ping);
    c.operation("Say", &Recorder::Say);
    c.sequence("Steps", &Recorder::Steps);
    c.sequence("Forever", &Recorder::Forever);
  }
};

// A component with one field of every kind the loader reads.
class AllFields : public Component {
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Vec3 v{0, 0, 0};
  Quat q{1, 0, 0, 0};
  Color32 c;
  Key k;
  Ref<Object> obj;
  Ref<Recorder> rec;
  std::vector<Ref<Recorder>> list;
  static void describe(ClassInfo<AllFields>& c) {
    c.field("b", &AllFields::b);
    c.field("i", &AllFields::i);
    c.field("f", &AllFields::f);
    c.field("s", &AllFields::s);
    c.field("v", &AllFields::v);
    c.field("q", &AllFields::q);
    c.field("c", &AllFields::c);
    c.field("k", &AllFields::k);
    c.field("obj", &AllFields::obj).optional();
    c.field("rec", &AllFields::rec).optional();
    c.field("list", &AllFields::list);
  }
};

// Requires its reference, as game components do.
class NeedsRef : public Component {
 public:
  Ref<Object> target;
  static void describe(ClassInfo<NeedsRef>& c) { c.field("target", &NeedsRef::target); }
};

class SceneTestContext {
 public:
  explicit SceneTestContext(EngineSettings settings = {}) {
    registry.add<Recorder>("Recorder");
    registry.add<AllFields>("AllFields");
    registry.add<NeedsRef>("NeedsRef");
    registerUiComponents(registry);
    engine = std::make_unique<Engine>(settings, registry);
    journal().clear();
  }

  // Loads scene text; fails the test with the loader's message if it is refused.
  void load(const std::string& json) {
    std::string err;
    ASSERT_TRUE(engine->loadSceneText("test.json", json, &err)) << err;
  }
  std::string loadError(const std::string& json) {
    std::string err;
    EXPECT_FALSE(engine->loadSceneText("test.json", json, &err));
    return err;
  }
  void step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine->runFrame(dt);
  }
  void simulate(float seconds, float dt = 1.0f / 60.0f) { step(static_cast<int>(seconds / dt + 0.5f), dt); }

  Scene& scene() { return *engine->scene(); }
  template <class T>
  T* find(const std::string& path) {
    Object* o = scene().find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  void setKey(const char* name, bool down) { engine->input().raw().keys[keyFromName(name)->code] = down; }

  ComponentRegistry registry;
  std::unique_ptr<Engine> engine;
};

// How many times `entry` is in the journal.
inline int count(const std::string& entry) {
  int n = 0;
  for (auto& e : journal()) n += e == entry;
  return n;
}

}  // namespace halvaro::test
