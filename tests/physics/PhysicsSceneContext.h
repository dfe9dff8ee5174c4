// The scene fixture for the physics components: the core's, with the physics system and
// components, and frames of one fixed step each.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "tests/engine/SceneTestContext.h"

namespace halvaro::test {

// Notes every contact and trigger event it receives: "begin Ground/Ground" (the other
// collider's object / the other body's object). With destroyOnBegin it destroys its
// object at its first contact.
class ContactLog : public Component {
 public:
  bool destroyOnBegin = false;
  std::vector<std::string> seen;
  std::vector<Vec3> normals;  // of the begins, towards this object

  void onContactBegin(const Collision& c) override {
    note("begin", c);
    normals.push_back(c.normal);
    if (destroyOnBegin) object().destroy();
  }
  void onContactEnd(const Collision& c) override { note("end", c); }
  void onTriggerEnter(const Collision& c) override { note("trigger", c); }
  int count(const std::string& entry) const {
    int n = 0;
    for (const std::string& s : seen) n += s == entry;
    return n;
  }
  static void describe(ClassInfo<ContactLog>& c) { c.field("destroyOnBegin", &ContactLog::destroyOnBegin); }

 private:
  void note(const char* what, const Collision& c) {
    seen.push_back(std::string(what) + " " + (c.other ? c.other->name() : "?") + "/" +
                   (c.otherBody ? c.otherBody->name() : "?"));
  }
};

// The core's scene fixture with the physics system and components, and frames of one
// fixed step each.
class PhysicsSceneContext : public SceneTestContext {
 public:
  static constexpr float kDt = 0.02f;  // one fixed step a frame

  PhysicsSceneContext() {
    registerPhysicsComponents(registry);
    registry.add<ContactLog>("ContactLog");
    addPhysicsSystem(*engine);
  }

  void step(int frames = 1) { SceneTestContext::step(frames, kDt); }
  void simulate(float seconds) { SceneTestContext::simulate(seconds, kDt); }
  PhysicsWorld& physics() { return *scene().system<PhysicsWorld>(); }
  Object* object(const std::string& path) { return scene().find(path); }
};

}  // namespace halvaro::test
